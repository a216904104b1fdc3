#pragma once
// Result codes of the communications core and the exception tree the
// components raise for them; message texts come from the error string
// table "SIO_ERROR_STRINGS_ENGLISH" (comm/base/tables), built into the program.
#include <cstdint>
#include <string>

#include "platform/base/exception.h"
#include "platform/base/rcdata_resources.h"
#include "platform/base/string_resource.h"
#include "platform/base/strings.h"

namespace nv {

using platform::Bytes;

// Error codes used throughout the core.
enum : int {
    ecOK = 0,
    ecFileNotFound = -2, ecPathNotFound = -3, ecTooManyFiles = -4, ecAccessDenied = -5, ecInvalidHandle = -6,
    ecOutOfMemory = -8, ecDiskFull = -101, ecDeviceWrite = -160, ecDeviceRead = -161, ecGeneralFailure = -162,
    ecBadHandle = -1001, ecBadArgument = -1002, ecGotQuitMsg = -1003, ecBufferTooBig = -1004,
    ecPortNotAssigned = -1005, ecInternal = -1006, ecModemNotAssigned = -1007, ecPhonebookNotAssigned = -1008,
    ecCannotUseWithWinSock = -1009,
    ecBadId = -2001, ecBaudRate = -2002, ecByteSize = -2003, ecDefault = -2004, ecHardware = -2005,
    ecMemory = -2006, ecCommNotOpen = -2007, ecAlreadyOpen = -2008, ecNoHandles = -2009, ecNoTimers = -2010,
    ecNoPortSelected = -2011, ecNotOpenedByTapi = -2012,
    ecNullApi = -3001, ecNotSupported = -3002, ecRegisterHandlerFailed = -3003, ecPutBlockFail = -3004,
    ecGetBlockFail = -3005, ecOutputBufferTooSmall = -3006, ecBufferIsEmpty = -3007,
    ecTracingNotEnabled = -3008, ecLoggingNotEnabled = -3009, ecBaseAddressNotSet = -3010,
    ecNoMoreTriggers = -5001, ecTriggerTooLong = -5002, ecBadTriggerHandle = -5003,
    ecStartStringEmpty = -5501, ecPacketTooSmall = -5502, ecPacketNoEnd = -5503, ecEndStringEmpty = -5504,
    ecPacketSizeZero = -5505, ecPacketTooLong = -5506,
};

// The class library's out-of-memory exception.
class EOutOfMemory : public platform::Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

class ESioException : public platform::Exception {
public:
    explicit ESioException(int code);              // message from the error table
    explicit ESioException(const std::string& msg);  // error code 0
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

#define NV_SIO_EXC(name, base)                                                 \
    class name : public base {                                                 \
    public:                                                                    \
        explicit name(int code) : base(code) {}                                \
        explicit name(const std::string& msg) : base(msg) {}                   \
    };

NV_SIO_EXC(EGeneral, ESioException)
NV_SIO_EXC(EOpenComm, ESioException)
NV_SIO_EXC(ESerialIO, ESioException)
NV_SIO_EXC(EModem, ESioException)
NV_SIO_EXC(ETrigger, ESioException)
NV_SIO_EXC(EPacket, ESioException)
NV_SIO_EXC(EProtocol, ESioException)
NV_SIO_EXC(EINI, ESioException)
NV_SIO_EXC(EFax, ESioException)
NV_SIO_EXC(ETapi, ESioException)

NV_SIO_EXC(EBadArgument, EGeneral)
NV_SIO_EXC(EGotQuitMsg, EGeneral)
NV_SIO_EXC(EBufferTooBig, EGeneral)
NV_SIO_EXC(EPortNotAssigned, EGeneral)
NV_SIO_EXC(EInternal, EGeneral)
NV_SIO_EXC(EModemNotAssigned, EGeneral)
NV_SIO_EXC(EPhonebookNotAssigned, EGeneral)
NV_SIO_EXC(ECannotUseWithWinSock, EGeneral)

NV_SIO_EXC(EBadId, EOpenComm)
NV_SIO_EXC(EBaudRate, EOpenComm)
NV_SIO_EXC(EByteSize, EOpenComm)
NV_SIO_EXC(EDefault, EOpenComm)
NV_SIO_EXC(EHardware, EOpenComm)
NV_SIO_EXC(EMemory, EOpenComm)
NV_SIO_EXC(ECommNotOpen, EOpenComm)
NV_SIO_EXC(EAlreadyOpen, EOpenComm)
NV_SIO_EXC(ENoHandles, EOpenComm)
NV_SIO_EXC(ENoTimers, EOpenComm)
NV_SIO_EXC(ENoPortSelected, EOpenComm)
NV_SIO_EXC(ENotOpenedByTapi, EOpenComm)

NV_SIO_EXC(ENullApi, ESerialIO)
NV_SIO_EXC(ERegisterHandlerFailed, ESerialIO)
NV_SIO_EXC(EPutBlockFail, ESerialIO)
NV_SIO_EXC(EGetBlockFail, ESerialIO)
NV_SIO_EXC(EOutputBufferTooSmall, ESerialIO)
NV_SIO_EXC(EBufferIsEmpty, ESerialIO)
NV_SIO_EXC(ETracingNotEnabled, ESerialIO)
NV_SIO_EXC(ELoggingNotEnabled, ESerialIO)
NV_SIO_EXC(EBaseAddressNotSet, ESerialIO)

NV_SIO_EXC(EModemNotStarted, EModem)
NV_SIO_EXC(EModemBusy, EModem)
NV_SIO_EXC(EModemNotDialing, EModem)
NV_SIO_EXC(EModemNotResponding, EModem)
NV_SIO_EXC(EModemRejectedCommand, EModem)
NV_SIO_EXC(EModemStatusMismatch, EModem)
NV_SIO_EXC(EAlreadyDialing, EModem)
NV_SIO_EXC(ENotDialing, EModem)

NV_SIO_EXC(ETriggerTooLong, ETrigger)
NV_SIO_EXC(EBadTriggerHandle, ETrigger)

NV_SIO_EXC(EInvalidProperty, EPacket)

NV_SIO_EXC(EKeyTooLong, EINI)
NV_SIO_EXC(EDataTooLarge, EINI)
NV_SIO_EXC(EIniWrite, EINI)
NV_SIO_EXC(EIniRead, EINI)
NV_SIO_EXC(ERecordExists, EINI)
NV_SIO_EXC(ERecordNotFound, EINI)
NV_SIO_EXC(EDatabaseFull, EINI)
NV_SIO_EXC(EDatabaseEmpty, EINI)
NV_SIO_EXC(EBadFieldList, EINI)
NV_SIO_EXC(EBadFieldForIndex, EINI)
// A record key the database refuses (-7009): raised by the database
// component itself, since CheckException gives that code no class.
NV_SIO_EXC(EInvalidIndexKey, EINI)

NV_SIO_EXC(EFaxBadFormat, EFax)
NV_SIO_EXC(EBadGraphicsFormat, EFax)
NV_SIO_EXC(EConvertAbort, EFax)
NV_SIO_EXC(EUnpackAbort, EFax)
NV_SIO_EXC(ECantMakeBitmap, EFax)
NV_SIO_EXC(EFaxBadMachine, EFax)
NV_SIO_EXC(EFaxBadModemResult, EFax)
NV_SIO_EXC(EFaxTrainError, EFax)
NV_SIO_EXC(EFaxInitError, EFax)
NV_SIO_EXC(EFaxBusy, EFax)
NV_SIO_EXC(EFaxVoiceCall, EFax)
NV_SIO_EXC(EFaxDataCall, EFax)
NV_SIO_EXC(EFaxNoDialTone, EFax)
NV_SIO_EXC(EFaxNoCarrier, EFax)
NV_SIO_EXC(EFaxSessionError, EFax)
NV_SIO_EXC(EFaxPageError, EFax)

// Telephony leaves, one per code (see sio_errors.cpp for the codes).
#define NV_TAPI_LEAVES(X)                                                                                     \
    X(ETapiAllocated) X(ETapiBadDeviceID) X(ETapiBearerModeUnavail) X(ETapiCallUnavail)                      \
    X(ETapiCompletionOverrun) X(ETapiConferenceFull) X(ETapiDialBilling) X(ETapiDialDialtone)                 \
    X(ETapiDialPrompt) X(ETapiDialQuiet) X(ETapiIncompatibleApiVersion) X(ETapiIncompatibleExtVersion)        \
    X(ETapiIniFileCorrupt) X(ETapiInUse) X(ETapiInvalAddress) X(ETapiInvalAddressID) X(ETapiInvalAddressMode) \
    X(ETapiInvalAddressState) X(ETapiInvalAppHandle) X(ETapiInvalAppName) X(ETapiInvalBearerMode)             \
    X(ETapiInvalCallComplMode) X(ETapiInvalCallHandle) X(ETapiInvalCallParams) X(ETapiInvalCallPrivilege)     \
    X(ETapiInvalCallSelect) X(ETapiInvalCallState) X(ETapiInvalCallStatelist) X(ETapiInvalCard)               \
    X(ETapiInvalCompletionID) X(ETapiInvalConfCallHandle) X(ETapiInvalConsultCallHandle)                      \
    X(ETapiInvalCountryCode) X(ETapiInvalDeviceClass) X(ETapiInvalDeviceHandle) X(ETapiInvalDialParams)       \
    X(ETapiInvalDigitList) X(ETapiInvalDigitMode) X(ETapiInvalDigits) X(ETapiInvalExtVersion)                 \
    X(ETapiInvalGroupID) X(ETapiInvalLineHandle) X(ETapiInvalLineState) X(ETapiInvalLocation)                 \
    X(ETapiInvalMediaList) X(ETapiInvalMediaMode) X(ETapiInvalMessageID) X(ETapiInvalParam)                   \
    X(ETapiInvalParkID) X(ETapiInvalParkMode) X(ETapiInvalPointer) X(ETapiInvalPrivSelect) X(ETapiInvalRate)  \
    X(ETapiInvalRequestMode) X(ETapiInvalTerminalID) X(ETapiInvalTerminalMode) X(ETapiInvalTimeout)           \
    X(ETapiInvalTone) X(ETapiInvalToneList) X(ETapiInvalToneMode) X(ETapiInvalTransferMode)                   \
    X(ETapiLineMapperFailed) X(ETapiNoConference) X(ETapiNoDevice) X(ETapiNoDriver) X(ETapiNoMem)             \
    X(ETapiNoRequest) X(ETapiNotOwner) X(ETapiNotRegistered) X(ETapiOperationFailed)                          \
    X(ETapiOperationUnavail) X(ETapiRateUnavail) X(ETapiResourceUnavail) X(ETapiRequestOverrun)               \
    X(ETapiStructureTooSmall) X(ETapiTargetNotFound) X(ETapiTargetSelf) X(ETapiUninitialized)                 \
    X(ETapiUserUserInfoTooBig) X(ETapiReinit) X(ETapiAddressBlocked) X(ETapiBillingRejected)                  \
    X(ETapiInvalFeature) X(ETapiNoMultipleInstance) X(ETapiBusy) X(ETapiNotSet) X(ETapiNoSelect)              \
    X(ETapiLoadFail) X(ETapiGetAddrFail) X(ETapi16Disabled) X(ETapiVoiceNotSupported) X(ETapiWaveFail)        \
    X(ETapiTranslateFail)

#define NV_TAPI_DECL(name) NV_SIO_EXC(name, ETapi)
NV_TAPI_LEAVES(NV_TAPI_DECL)
#undef NV_TAPI_DECL

using platform::EFsStringResourceError;

// The communications core's own resources: its string tables
// "SIO_ERROR_STRINGS_ENGLISH" and "ADSRMGR_STRINGS" (the reader's messages).
const platform::ResourceModule& SioResourceModule();

// The communications core's reader of string tables: the one reader of the
// format, reporting its own failures with the texts of "ADSRMGR_STRINGS".
// Opens the named table of the core's module (or of the program's own
// module); raises EFsStringResourceError when it is missing (3) or is not a
// table (5). A missing id gives empty text.
class TAdStringResource : public platform::TStringResource {
public:
    explicit TAdStringResource(const std::string& resourceName)
        : TStringResource(ReaderMessages(), &SioResourceModule(), resourceName) {}
    bool RaiseOnMissing() const { return ReportMissing(); }
    void SetRaiseOnMissing(bool v) { SetReportMissing(v); }

    static platform::TStringReaderMessages ReaderMessages() { return {&SioResourceModule(), "ADSRMGR_STRINGS"}; }
};

// The process-wide reader of "SIO_ERROR_STRINGS_ENGLISH".
const TAdStringResource& SioErrorStrings();

// The message of an error code (16-bit, sign ignored), at most 255 characters.
std::string ErrorMsg(int16_t code);

// Something that may still be loading from its form resource.
class TSioComponentState {
public:
    virtual ~TSioComponentState() = default;
    virtual bool IsLoading() const { return false; }
};

// Returns code when it is not negative or the component is loading;
// otherwise raises the exception that belongs to the code.
int CheckException(const TSioComponentState* component, int code);

}  // namespace nv
