// Error codes, their exceptions and messages, and the STR0 string tables.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "comm/sio_errors.h"

namespace nv {
namespace {

class Loading : public TSioComponentState {
public:
    bool IsLoading() const override { return true; }
};

template <class E>
bool Raises(int code, std::string* msg = nullptr, int* err = nullptr) {
    try {
        CheckException(nullptr, code);
    } catch (const E& e) {
        if (msg) *msg = e.Message();
        if constexpr (std::is_base_of_v<ESioException, E>)
            if (err) *err = e.ErrorCode();
        return typeid(e) == typeid(E);
    } catch (...) {
    }
    return false;
}

TEST(SioErrors, NonNegativeCodesAndLoadingComponentsPassThrough) {
    EXPECT_EQ(CheckException(nullptr, 5), 5);
    EXPECT_EQ(CheckException(nullptr, 0), 0);
    Loading loading;
    EXPECT_EQ(CheckException(&loading, ecCommNotOpen), ecCommNotOpen);
}

TEST(SioErrors, CodesWithoutAClassRaiseThePlainCommException) {
    for (int code : {-1, -1001, -3002, -5001, -5501, -6005, -7009, -8006, -13804, -99999}) {
        std::string msg;
        int err = -1;
        EXPECT_TRUE(Raises<ESioException>(code, &msg, &err)) << code;
        EXPECT_EQ(msg, "Comm exception") << code;
        EXPECT_EQ(err, 0) << code;
    }
}

TEST(SioErrors, FileErrorsBecomeInOutErrorsWithAPositiveCode) {
    try {
        CheckException(nullptr, -2);
        FAIL();
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.Message(), "File not found");
        EXPECT_EQ(e.Code(), 2);
    }
    try {
        CheckException(nullptr, -101);
        FAIL();
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.Message(), "Disk is full");
        EXPECT_EQ(e.Code(), 101);
    }
    EXPECT_THROW(CheckException(nullptr, -8), EOutOfMemory);
}

TEST(SioErrors, EachListedCodeRaisesItsOwnClassWithTheTableText) {
    std::string msg;
    int err = 0;
    EXPECT_TRUE(Raises<ENoPortSelected>(-2011, &msg, &err));
    EXPECT_EQ(msg, "The ComNumber property of the TSioComPort has not been set");
    EXPECT_EQ(err, -2011);
    EXPECT_TRUE(Raises<EBadId>(-2001, &msg));
    EXPECT_EQ(msg, "ie_BadId - Specified comport doesn't exist");
    EXPECT_TRUE(Raises<EAlreadyOpen>(-2008, &msg));
    EXPECT_EQ(msg, "ie_Open - device already open");
    EXPECT_TRUE(Raises<EOutputBufferTooSmall>(-3006, &msg));
    EXPECT_EQ(msg, "Output buffer too small for block");
    EXPECT_TRUE(Raises<EBadTriggerHandle>(-5003));
    EXPECT_TRUE(Raises<EProtocol>(-6006, &msg));
    EXPECT_EQ(msg, "Fatal time out");
    EXPECT_TRUE(Raises<EInternal>(-7003));
    EXPECT_TRUE(Raises<EDatabaseFull>(-7010, &msg));
    EXPECT_EQ(msg, "Maximum database records (999) reached");
    EXPECT_TRUE(Raises<ENotDialing>(-4004));
    EXPECT_TRUE(Raises<EFaxBadMachine>(-8060));
    EXPECT_TRUE(Raises<EFaxPageError>(-8070));
    EXPECT_TRUE(Raises<ETapiAllocated>(-13801));
    EXPECT_TRUE(Raises<ETapiCallUnavail>(-13805));
    EXPECT_TRUE(Raises<ETapiInvalParam>(-13850));
    EXPECT_TRUE(Raises<ETapiNoMultipleInstance>(-13886));
    EXPECT_TRUE(Raises<ETapiBusy>(-13928));
    EXPECT_TRUE(Raises<ETapiTranslateFail>(-13942));
    // Branches catch their leaves.
    EXPECT_THROW(CheckException(nullptr, -2002), EOpenComm);
    EXPECT_THROW(CheckException(nullptr, -3004), ESerialIO);
    EXPECT_THROW(CheckException(nullptr, -7001), EINI);
}

TEST(SioErrors, ErrorMsgIgnoresTheSignAndFallsBackToTheSystemText) {
    EXPECT_EQ(ErrorMsg(2011), ErrorMsg(-2011));
    EXPECT_EQ(ErrorMsg(-2011), "The ComNumber property of the TSioComPort has not been set");
    EXPECT_EQ(ErrorMsg(0), "OK");
    EXPECT_EQ(ErrorMsg(15601), "DCTS ");
    EXPECT_EQ(ErrorMsg(22), "Invalid argument");  // no table entry: the system's text
    EXPECT_EQ(ErrorMsg(30000), "");
}

TEST(SioErrors, StringBufferKeepsItsTerminator) {
    char buf[10];
    std::memset(buf, 'x', sizeof buf);
    SioErrorStrings().GetStringBuffer(2011, buf, sizeof buf);
    EXPECT_STREQ(buf, "The ComNu");
    SioErrorStrings().GetStringBuffer(29999, buf, sizeof buf);
    EXPECT_STREQ(buf, "");
}

TEST(SioErrors, StringResourcesMustBeStr0Tables) {
    RegisterStringResource("TEST_BAD", "STRX\0\0\0\0");
    try {
        TAdStringResource r("TEST_BAD");
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_NE(e.Message().find("TEST_BAD"), std::string::npos);
    }
    try {
        TAdStringResource r("TEST_MISSING");
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_EQ(e.Message(), "String resource not found: TEST_MISSING");
    }
    RegisterStringResource("TEST_GOOD", BuildStr0Resource({{1, "one"}, {5, "f\xe9nf"}, {9, "nine"}}));
    TAdStringResource r("TEST_GOOD");
    EXPECT_EQ(r.GetString(5), "f\xe9nf");
    EXPECT_EQ(r.GetString(9), "nine");
    EXPECT_EQ(r.GetString(4), "");
    r.SetRaiseOnMissing(true);
    EXPECT_THROW(r.GetString(4), EFsStringResourceError);
}

}  // namespace
}  // namespace nv
