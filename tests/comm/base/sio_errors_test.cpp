// Error codes, their exceptions and messages, and the STR0 string tables.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "comm/base/sio_errors.h"
#include "support/test_support.h"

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

template <class E>
bool Is(int code) {
    return Raises<E>(code);
}

// Codes without a class of their own raise the plain exception, whose text
// is not the table's.
template <>
bool Is<ESioException>(int code) {
    std::string msg;
    int err = -1;
    return Raises<ESioException>(code, &msg, &err) && msg == "Comm exception" && err == 0;
}

TEST(SioErrors, EveryCodeHasTheTextOfTheTableAndRaisesItsClass) {
    struct Row {
        int code;
        const char* text;
        bool (*raises)(int);
    } rows[] = {
        {-2, "File not found", Is<platform::EInOutError>},
        {-3, "Path not found", Is<platform::EInOutError>},
        {-4, "Too many open files", Is<platform::EInOutError>},
        {-5, "File access denied", Is<platform::EInOutError>},
        {-6, "Invalid file handle", Is<platform::EInOutError>},
        {-8, "Insufficient memory", Is<EOutOfMemory>},
        {-15, "Invalid drive", Is<platform::EInOutError>},
        {-18, "No more files", Is<platform::EInOutError>},
        {-100, "Attempt to read beyond end of file", Is<platform::EInOutError>},
        {-101, "Disk is full", Is<platform::EInOutError>},
        {-102, "File/device not assigned", Is<platform::EInOutError>},
        {-103, "File/device not open", Is<platform::EInOutError>},
        {-104, "File/device not open for input", Is<platform::EInOutError>},
        {-105, "File/device not open for output", Is<platform::EInOutError>},
        {-150, "Disk is write-protected", Is<platform::EInOutError>},
        {-151, "Unknown disk unit", Is<platform::EInOutError>},
        {-152, "Drive is not ready", Is<platform::EInOutError>},
        {-153, "Unknown command", Is<platform::EInOutError>},
        {-154, "Data error", Is<platform::EInOutError>},
        {-155, "Bad request structure length", Is<platform::EInOutError>},
        {-156, "Seek error", Is<platform::EInOutError>},
        {-157, "Unknown media type", Is<platform::EInOutError>},
        {-158, "Disk sector not found", Is<platform::EInOutError>},
        {-159, "Printer is out of paper", Is<platform::EInOutError>},
        {-160, "Device write error", Is<platform::EInOutError>},
        {-161, "Device read error", Is<platform::EInOutError>},
        {-162, "General failure", Is<platform::EInOutError>},
        {-1001, "Bad handle passed to com function", Is<ESioException>},
        {-1002, "Bad argument passed to function", Is<EBadArgument>},
        {-1003, "Got quit message", Is<EGotQuitMsg>},
        {-1004, "Terminal buffer greater than 65521", Is<EBufferTooBig>},
        {-1005, "ComPort component not assigned", Is<EPortNotAssigned>},
        {-1006, "Internal error creating window class", Is<EInternal>},
        {-1007, "Modem component not assigned", Is<EModemNotAssigned>},
        {-1008, "Phonebook component not assigned", Is<EPhonebookNotAssigned>},
        {-1009, "Component not compatible with WinSock", Is<ECannotUseWithWinSock>},
        {-2001, "ie_BadId - Specified comport doesn't exist", Is<EBadId>},
        {-2002, "ie_Baudrate - unsupported baud rate", Is<EBaudRate>},
        {-2003, "ie_Bytesize - invalid byte size", Is<EByteSize>},
        {-2004, "ie_Default - error in default parameters", Is<EDefault>},
        {-2005, "ie_Hardware - Specified comport in use", Is<EHardware>},
        {-2006, "ie_Memory - unable to allocate queues", Is<EMemory>},
        {-2007, "ie_NOpen - device not open", Is<ECommNotOpen>},
        {-2008, "ie_Open - device already open", Is<EAlreadyOpen>},
        {-2009, "No more handles, can't open port", Is<ENoHandles>},
        {-2010, "No timers available", Is<ENoTimers>},
        {-2011, "The ComNumber property of the TSioComPort has not been set", Is<ENoPortSelected>},
        {-2012, "Comport was not opened by Tapi", Is<ENotOpenedByTapi>},
        {-3001, "No device layer specified", Is<ENullApi>},
        {-3002, "Function not supported by driver", Is<ESioException>},
        {-3003, "EnableCommNotification failed", Is<ERegisterHandlerFailed>},
        {-3004, "Failed to put entire block", Is<EPutBlockFail>},
        {-3005, "Failed to get entire block", Is<EGetBlockFail>},
        {-3006, "Output buffer too small for block", Is<EOutputBufferTooSmall>},
        {-3007, "Buffer is empty", Is<EBufferIsEmpty>},
        {-3008, "Tracing not enabled", Is<ETracingNotEnabled>},
        {-3009, "Logging not enabled", Is<ELoggingNotEnabled>},
        {-3010, "Base address not set", Is<EBaseAddressNotSet>},
        {-5001, "No more trigger slots", Is<ESioException>},
        {-5002, "Data trigger too long", Is<ETriggerTooLong>},
        {-5003, "Bad trigger handle", Is<EBadTriggerHandle>},
        {-5501, "Start string is empty", Is<ESioException>},
        {-5502, "Packet size cannot be smaller than start string", Is<ESioException>},
        {-5503, "CharCount packets must have an end-condition", Is<ESioException>},
        {-5504, "End string is empty", Is<ESioException>},
        {-5505, "Packet size cannot be zero", Is<ESioException>},
        {-5506, "Packet too long", Is<ESioException>},
        {-6001, "Bad format in file list", Is<ESioException>},
        {-6002, "No search mask specified during transmit", Is<ESioException>},
        {-6003, "No files matched search mask", Is<ESioException>},
        {-6004, "Directory in search mask doesn't exist", Is<ESioException>},
        {-6005, "Cancel requested", Is<ESioException>},
        {-6006, "Fatal time out", Is<EProtocol>},
        {-6007, "Unrecoverable event during protocol", Is<ESioException>},
        {-6008, "Too many errors during protocol", Is<EProtocol>},
        {-6009, "Block sequence error in Xmodem", Is<EProtocol>},
        {-6010, "No filename specified in protocol receive", Is<ESioException>},
        {-6011, "File was rejected", Is<ESioException>},
        {-6012, "Cant write file", Is<ESioException>},
        {-6013, "Kermit window table is full, fatal error", Is<ESioException>},
        {-6014, "Aborting due to carrier loss", Is<ESioException>},
        {-6015, "Function not supported by protocol", Is<ESioException>},
        {-7001, "Key string too long", Is<EKeyTooLong>},
        {-7002, "Data string too long", Is<EDataTooLarge>},
        {-7003, "No fields defined in database", Is<EInternal>},
        {-7004, "Generic INI file write error", Is<EIniWrite>},
        {-7005, "Generic INI file read error", Is<EIniRead>},
        {-7006, "No index defined for database", Is<EInternal>},
        {-7007, "Record already exists", Is<ERecordExists>},
        {-7008, "Record not found in database", Is<ERecordNotFound>},
        {-7009, "Invalid index key name", Is<ESioException>},
        {-7010, "Maximum database records (999) reached", Is<EDatabaseFull>},
        {-7011, "No records in database", Is<EDatabaseEmpty>},
        {-7012, "iPrepareIniDatabase not called", Is<EInternal>},
        {-7013, "Bad field list in INI component", Is<EBadFieldList>},
        {-7014, "Bad field index in INI component", Is<EBadFieldForIndex>},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ErrorMsg(static_cast<int16_t>(r.code)), r.text) << r.code;
        EXPECT_EQ(ErrorMsg(static_cast<int16_t>(-r.code)), r.text) << r.code;
        EXPECT_TRUE(r.raises(r.code)) << r.code;
    }
    // A class's message is the table's text and its error code the code.
    std::string msg;
    int err = 0;
    EXPECT_TRUE(Raises<EBaudRate>(-2002, &msg, &err));
    EXPECT_EQ(msg, "ie_Baudrate - unsupported baud rate");
    EXPECT_EQ(err, -2002);
}

TEST(SioErrors, NoTextOfTheTableCarriesTheLeftoversOfAnotherColumn) {
    for (int id = 0; id <= 32767; ++id) {
        std::string text = SioErrorStrings().GetString(static_cast<uint32_t>(id));
        EXPECT_EQ(text.find('"'), std::string::npos) << id << ": " << text;
        EXPECT_EQ(text.find(" | "), std::string::npos) << id << ": " << text;
        EXPECT_EQ(text.find('`'), std::string::npos) << id << ": " << text;
    }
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
    static const std::string bad("STRX\0\0\0\0", 8);
    static const std::string good = test::Str0Table({{1, u"one"}, {5, u"f\u00e9nf"}, {9, u"nine"}});
    platform::ProgramModule().Add("TEST_BAD", bad);
    platform::ProgramModule().Add("TEST_GOOD", good);
    try {
        TAdStringResource r("TEST_BAD");
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_EQ(e.Message(), "Resource is not a valid string resource: TEST_BAD");
    }
    try {
        TAdStringResource r("TEST_MISSING");
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_EQ(e.Message(), "String resource not found: TEST_MISSING");
    }
    TAdStringResource r("test_good");
    EXPECT_EQ(r.GetString(5), "f\xe9nf");
    EXPECT_EQ(r.GetString(9), "nine");
    EXPECT_EQ(r.GetString(4), "");
    r.SetRaiseOnMissing(true);
    try {
        r.GetString(4);
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_EQ(e.Message(), "String not found: 4");
    }
    platform::ProgramModule().Remove("TEST_BAD");
    platform::ProgramModule().Remove("TEST_GOOD");
}

}  // namespace
}  // namespace nv
