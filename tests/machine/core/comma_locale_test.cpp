// The machine files' reals under a C locale whose decimal mark is a comma.
#include <gtest/gtest.h>

#include "machine/core/machine_definitions.h"
#include "machine/core/parameter_table.h"
#include "machine_test_env.h"
#include "support/test_support.h"

namespace nv {
namespace {

TEST(CommaLocale, MachineFileAndParameterRealsKeepTheirPoint) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Ok());
    test::MachineEnv env;
    TMachineParameters t;
    t.SetNewMachine();
    ApplyMachineFileText("R    8 1.25\r\nR    9 -0.0625\r\n", t);
    EXPECT_DOUBLE_EQ(t.PVR[8], 1.25);
    EXPECT_DOUBLE_EQ(t.PVR[9], -0.0625);
    EXPECT_NE(MachineFileText(t).find("\r\nR    8 1.25000\r\n"), std::string::npos);

    RegisterMachineName(MachinesIniPath, "Mill");
    ASSERT_TRUE(SaveParameters(MachinesIniPath, "Mill", t));
    TMachineParameters back;
    back.SetNewMachine();
    ASSERT_TRUE(LoadParameters(MachinesIniPath, "Mill", back));
    EXPECT_DOUBLE_EQ(back.PVR[8], 1.25);
    EXPECT_DOUBLE_EQ(back.PVR[9], -0.0625);
}

}  // namespace
}  // namespace nv
