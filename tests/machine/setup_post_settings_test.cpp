#include "machine/setup_post_settings.h"

#include <gtest/gtest.h>

#include "tests/machine/core/machine_test_env.h"
#include "machine/core/setup_store.h"

namespace nv {

// The writer formats after the machine loaded into the settings store, and
// sees edits made in the store without a reload.
TEST(TSetupStorePostSettings, WriterFollowsTheLoadedMachine) {
    test::MachineEnv env;
    test::WriteFile(MachinesIniPath,
                    "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Fanuc Mill\r\n"
                    "[Fanuc Mill]\r\nMTYPE=1\r\nABSINC=1\r\nFORMAT=3\r\nDIGL=3\r\nDIGR=3\r\nARCTYPE=1\r\n");
    TZVXSetupDlg store;
    TSetupStorePostSettings source(store);
    tncpost post(source);
    post.SetMachine("Fanuc Mill");
    post.BeginProgram();
    post.LinearMove(false, 1.5, 0.25, 0, 10);
    ASSERT_FALSE(post.Lines().empty());
    EXPECT_EQ(post.Lines().back(), "G01X1500Y250Z000F10000");
    EXPECT_EQ(source.Current().NumberFormat, 3);
    EXPECT_EQ(source.Current().ArcType, 1);

    store.Edit().BTzeros = false;
    store.Edit().Bdecimal = true;
    EXPECT_EQ(source.Current().NumberFormat, 1);
}

}  // namespace nv
