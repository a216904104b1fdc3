#include "comm/base/sio_errors.h"

#include <map>
#include <vector>

namespace nv {

extern const platform::RcDataEntry kSioStringTables[];
extern const unsigned kSioStringTablesCount;

const platform::ResourceModule& SioResourceModule() {
    static const platform::ResourceModule module("norvane_comm_base", kSioStringTables, kSioStringTablesCount);
    return module;
}

const TAdStringResource& SioErrorStrings() {
    static const TAdStringResource table("SIO_ERROR_STRINGS_ENGLISH");
    return table;
}

std::string ErrorMsg(int16_t code) {
    int id = code < 0 ? -int(code) : int(code);
    std::string text = SioErrorStrings().GetString(static_cast<uint32_t>(id)).substr(0, 255);
    if (!text.empty()) return text;
    // The system's own message for that number, on one line.
    std::string s = platform::SystemErrorText(id).substr(0, 255);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    for (size_t p; (p = s.find("  ")) != std::string::npos;) s.erase(p, 1);
    return s;
}

ESioException::ESioException(int code) : Exception(ErrorMsg(static_cast<int16_t>(code))), errorCode_(code) {}
ESioException::ESioException(const std::string& msg) : Exception(msg), errorCode_(0) {}

// ---------------------------------------------------------------------------
// CheckException

namespace {

using Thrower = void (*)(int);

template <class E>
[[noreturn]] void Throw(int code) {
    throw E(code);
}

const std::map<int, Thrower>& CodeClasses() {
    static const std::map<int, Thrower> m = [] {
        std::map<int, Thrower> r = {
            {-1002, Throw<EBadArgument>}, {-1003, Throw<EGotQuitMsg>}, {-1004, Throw<EBufferTooBig>},
            {-1005, Throw<EPortNotAssigned>}, {-1006, Throw<EInternal>}, {-1007, Throw<EModemNotAssigned>},
            {-1008, Throw<EPhonebookNotAssigned>}, {-1009, Throw<ECannotUseWithWinSock>},
            {-2001, Throw<EBadId>}, {-2002, Throw<EBaudRate>}, {-2003, Throw<EByteSize>},
            {-2004, Throw<EDefault>}, {-2005, Throw<EHardware>}, {-2006, Throw<EMemory>},
            {-2007, Throw<ECommNotOpen>}, {-2008, Throw<EAlreadyOpen>}, {-2009, Throw<ENoHandles>},
            {-2010, Throw<ENoTimers>}, {-2011, Throw<ENoPortSelected>}, {-2012, Throw<ENotOpenedByTapi>},
            {-3001, Throw<ENullApi>}, {-3003, Throw<ERegisterHandlerFailed>}, {-3004, Throw<EPutBlockFail>},
            {-3005, Throw<EGetBlockFail>}, {-3006, Throw<EOutputBufferTooSmall>},
            {-3007, Throw<EBufferIsEmpty>}, {-3008, Throw<ETracingNotEnabled>},
            {-3009, Throw<ELoggingNotEnabled>}, {-3010, Throw<EBaseAddressNotSet>},
            {-4001, Throw<EModemNotStarted>}, {-4002, Throw<EModemBusy>}, {-4003, Throw<EModemNotDialing>},
            {-4004, Throw<ENotDialing>}, {-4005, Throw<EAlreadyDialing>}, {-4006, Throw<EModemNotResponding>},
            {-4007, Throw<EModemRejectedCommand>}, {-4008, Throw<EModemStatusMismatch>},
            {-5002, Throw<ETriggerTooLong>}, {-5003, Throw<EBadTriggerHandle>},
            {-6006, Throw<EProtocol>}, {-6008, Throw<EProtocol>}, {-6009, Throw<EProtocol>},
            {-7001, Throw<EKeyTooLong>}, {-7002, Throw<EDataTooLarge>}, {-7003, Throw<EInternal>},
            {-7004, Throw<EIniWrite>}, {-7005, Throw<EIniRead>}, {-7006, Throw<EInternal>},
            {-7007, Throw<ERecordExists>}, {-7008, Throw<ERecordNotFound>}, {-7010, Throw<EDatabaseFull>},
            {-7011, Throw<EDatabaseEmpty>}, {-7012, Throw<EInternal>}, {-7013, Throw<EBadFieldList>},
            {-7014, Throw<EBadFieldForIndex>},
            {-8001, Throw<EFaxBadFormat>}, {-8002, Throw<EBadGraphicsFormat>}, {-8003, Throw<EConvertAbort>},
            {-8004, Throw<EUnpackAbort>}, {-8005, Throw<ECantMakeBitmap>},
            {-8060, Throw<EFaxBadMachine>}, {-8061, Throw<EFaxBadModemResult>}, {-8062, Throw<EFaxTrainError>},
            {-8063, Throw<EFaxInitError>}, {-8064, Throw<EFaxBusy>}, {-8065, Throw<EFaxVoiceCall>},
            {-8066, Throw<EFaxDataCall>}, {-8067, Throw<EFaxNoDialTone>}, {-8068, Throw<EFaxNoCarrier>},
            {-8069, Throw<EFaxSessionError>}, {-8070, Throw<EFaxPageError>},
        };
        // Telephony codes in the order of the leaves.
        std::vector<int> tapiCodes;
        for (int c = -13801; c >= -13803; --c) tapiCodes.push_back(c);
        for (int c = -13805; c >= -13848; --c) tapiCodes.push_back(c);
        for (int c = -13850; c >= -13886; --c) tapiCodes.push_back(c);
        for (int c = -13928; c >= -13933; --c) tapiCodes.push_back(c);
        tapiCodes.push_back(-13935);
        tapiCodes.push_back(-13936);
        tapiCodes.push_back(-13942);
#define NV_TAPI_THROWER(name) Throw<name>,
        const Thrower tapi[] = {NV_TAPI_LEAVES(NV_TAPI_THROWER)};
#undef NV_TAPI_THROWER
        static_assert(sizeof(tapi) / sizeof(tapi[0]) == 93);
        for (size_t i = 0; i < tapiCodes.size() && i < 93; ++i) r[tapiCodes[i]] = tapi[i];
        return r;
    }();
    return m;
}

}  // namespace

int CheckException(const TSioComponentState* component, int code) {
    if (code >= 0) return code;
    if (component && component->IsLoading()) return code;
    if (code >= -162 && code <= -2) {
        if (code == -8) throw EOutOfMemory();
        throw platform::EInOutError(ErrorMsg(static_cast<int16_t>(-code)), -code);
    }
    auto it = CodeClasses().find(code);
    if (it != CodeClasses().end()) it->second(code);
    throw ESioException("Comm exception");
}

}  // namespace nv
