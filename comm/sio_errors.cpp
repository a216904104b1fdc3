#include "comm/sio_errors.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace nv {

namespace {

struct TextEntry {
    uint32_t id;
    const char* text;
};

// The texts of the error string table that the program reads.
const TextEntry kErrorTexts[] = {
    {0, "OK"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Insufficient memory"},
    {15, "Invalid drive"},
    {18, "No more files"},
    {100, "Attempt to read beyond end of file"},
    {101, "Disk is full"},
    {102, "File/device not assigned"},
    {103, "File/device not open"},
    {104, "File/device not open for input"},
    {105, "File/device not open for output"},
    {150, "Disk is write-protected"},
    {151, "Unknown disk unit"},
    {152, "Drive is not ready"},
    {153, "Unknown command"},
    {154, "Data error"},
    {155, "Bad request structure length"},
    {156, "Seek error"},
    {157, "Unknown media type"},
    {158, "Disk sector not found"},
    {159, "Printer is out of paper"},
    {160, "Device write error"},
    {161, "Device read error"},
    {162, "General failure"},
    {1001, "Bad handle passed to com function"},
    {1002, "Bad argument passed to function"},
    {1003, "Got quit message"},
    {1004, "Terminal buffer greater than 65521"},
    {1005, "ComPort component not assigned"},
    {1006, "Internal error creating window class"},
    {1007, "Modem component not assigned"},
    {1008, "Phonebook component not assigned"},
    {1009, "Component not compatible with WinSock"},
    {2001, "ie_BadId - Specified comport doesn't exist"},
    {2002, "ie_Baudrate - unsupported baud rate"},
    {2003, "ie_Bytesize - invalid byte size"},
    {2004, "ie_Default - error in default parameters"},
    {2005, "ie_Hardware - Specified comport in use"},
    {2006, "ie_Memory - unable to allocate queues"},
    {2007, "ie_NOpen - device not open"},
    {2008, "ie_Open - device already open"},
    {2009, "No more handles, can't open port"},
    {2010, "No timers available"},
    {2011, "The ComNumber property of the TSioComPort has not been set"},
    {2012, "Comport was not opened by Tapi"},
    {3001, "No device layer specified"},
    {3002, "Function not supported by driver"},
    {3003, "EnableCommNotification failed"},
    {3004, "Failed to put entire block"},
    {3005, "Failed to get entire block"},
    {3006, "Output buffer too small for block"},
    {3007, "Buffer is empty"},
    {3008, "Tracing not enabled"},
    {3009, "Logging not enabled"},
    {3010, "Base address not set"},
    {5001, "No more trigger slots"},
    {5002, "Data trigger too long"},
    {5003, "Bad trigger handle"},
    {5501, "Start string is empty"},
    {5502, "Packet size cannot be smaller than start string"},
    {5503, "CharCount packets must have an end-condition"},
    {5504, "End string is empty"},
    {5505, "Packet size cannot be zero"},
    {5506, "Packet too long"},
    {6001, "Bad format in file list"},
    {6002, "No search mask specified during transmit"},
    {6003, "No files matched search mask"},
    {6004, "Directory in search mask doesn't exist"},
    {6005, "Cancel requested"},
    {6006, "Fatal time out"},
    {6007, "Unrecoverable event during protocol"},
    {6008, "Too many errors during protocol"},
    {6009, "Block sequence error in Xmodem"},
    {6010, "No filename specified in protocol receive"},
    {6011, "File was rejected"},
    {6012, "Cant write file"},
    {6013, "Kermit window table is full, fatal error"},
    {6014, "Aborting due to carrier loss"},
    {6015, "Function not supported by protocol"},
    {7001, "Key string too long"},
    {7002, "Data string too long"},
    {7003, "No fields defined in database"},
    {7004, "Generic INI file write error"},
    {7005, "Generic INI file read error"},
    {7006, "No index defined for database"},
    {7007, "Record already exists"},
    {7008, "Record not found in database"},
    {7009, "Invalid index key name"},
    {7010, "Maximum database records (999) reached"},
    {7011, "No records in database"},
    {7012, "iPrepareIniDatabase not called"},
    {7013, "Bad field list in INI component"},
    {7014, "Bad field index in INI component"},
    {4001, "Modem not started"},
    {4002, "Modem is busy"},
    {4003, "Modem is not dialing"},
    {4004, "Not dialing"},
    {4005, "Already dialing"},
    {4006, "Modem is not responding"},
    {4007, "Modem rejected command"},
    {4008, "Modem status mismatch"},
    {15001, "No event"}, {15002, "Dispatch"}, {15003, "Trigger"}, {15004, "Error"}, {15005, "Thread"},
    {15006, "TrigAllc"}, {15007, "TrigDisp"}, {15008, "TrgHdAlc"}, {15009, "TrgHdDsp"}, {15010, "TrDatChg"},
    {15011, "Telnet"}, {15012, "Fax"}, {15013, "XModem"}, {15014, "YModem"}, {15015, "ZModem"},
    {15016, "Kermit"}, {15017, "Ascii"}, {15018, "BPlus"}, {15019, "Packet"}, {15020, "User"},
    {15101, "ReadCom"}, {15102, "WriteCom"}, {15103, "Line status"}, {15104, "Modem status"},
    {15105, "Avail"}, {15106, "Timer"}, {15107, "Data"}, {15108, "Status"}, {15109, "Start"},
    {15110, "Exit"}, {15111, "Sleep"}, {15112, "Wake"}, {15113, "Data"}, {15114, "Timer"},
    {15115, "Status"}, {15116, "Avail"}, {15117, "Window"}, {15118, "Procedure"}, {15119, "Method"},
    {15120, "Sent WILL"}, {15121, "Sent WON'T"}, {15122, "Sent DO"}, {15123, "Sent DON'T"},
    {15124, "Recv WILL"}, {15125, "Recv WON'T"}, {15126, "Recv DO"}, {15127, "Recv DON'T"},
    {15128, "Command"}, {15129, "Sent Term"},
    {15342, "Enable"}, {15343, "Disable"}, {15344, "StringPacket"}, {15345, "SizePacket"},
    {15346, "PcktTimeout"}, {15347, "StartStr"}, {15348, "EndStr"}, {15349, "Idle"}, {15350, "Waiting"},
    {15351, "Collecting"},
    {15501, "Time      Type      SubType       Data      OtherData"},
    {15502, "--------  --------  ------------  --------  ---------"},
    {15601, "DCTS "}, {15602, "DDSR "}, {15603, "TERI "}, {15604, "DDCD "},
    {15605, "CTS "}, {15606, "DSR "}, {15607, "RI "}, {15608, "DCD "},
    {15700, "Binary"}, {15701, "Echo"}, {15702, "Reconnection"}, {15703, "Suppress go ahead"},
    {15704, "Message size"}, {15705, "Status"}, {15706, "Timing mark"}, {15707, "Remote trans/echo"},
    {15708, "Line width"}, {15709, "Page size"}, {15710, "CR disposition"}, {15711, "Horiz tab stops"},
    {15712, "Horiz tab disp"}, {15713, "Formfeed disp"}, {15714, "Vert tab stops"}, {15715, "Vert tab disp"},
    {15716, "Linefeed disp"}, {15717, "Extended ASCII"}, {15718, "Logout"}, {15719, "Byte macro"},
    {15720, "Data entry term"}, {15721, "SUPDUP"}, {15722, "SUPDUP output"}, {15723, "Send location"},
    {15724, "Terminal type"}, {15725, "End of record"}, {15726, "TACACS user id"}, {15727, "Output marking"},
    {15728, "Term location"}, {15729, "3270 regime"}, {15730, "X.3 PAD"}, {15731, "Window size"},
    {15732, "Terminal speed"}, {15733, "Remote flow ctrl"}, {15734, "Linemode"}, {15735, "X display loc"},
    {15736, "Environment"}, {15737, "Authentication"}, {15738, "Encryption"}, {15739, "New environment"},
    {15740, "TN3270E"}, {15741, "XAUTH"}, {15742, "Charset"},
};

}  // namespace

// ---------------------------------------------------------------------------
// String resources

namespace {

std::mutex& ResourceMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<const Bytes>>& Resources() {
    static std::map<std::string, std::shared_ptr<const Bytes>> r;
    return r;
}

uint32_t Get32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string UnitsToCp1252(const std::u16string& u) {
    std::string out;
    out.reserve(u.size());
    for (char16_t c : u) {
        int b = platform::UnicodeToCp1252(c);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

// The reader's own messages.
std::string ReaderMessage(int id, const std::string& arg) {
    switch (id) {
    case 1: return "String not found: " + arg;
    case 2: return "Cannot lock resource";
    case 3: return "String resource not found: " + arg;
    case 4: return "Unable to open string resource: " + arg;
    default: return "Resource is not a valid string resource: " + arg;
    }
}

}  // namespace

void RegisterStringResource(const std::string& name, Bytes data) {
    std::lock_guard<std::mutex> lock(ResourceMutex());
    Resources()[platform::UpperCase(name)] = std::make_shared<const Bytes>(std::move(data));
}

Bytes BuildStr0Resource(const std::vector<std::pair<uint32_t, std::string>>& entries) {
    Bytes out = "STR0";
    Put32(out, static_cast<uint32_t>(entries.size()));
    uint32_t offset = 8 + 12 * static_cast<uint32_t>(entries.size());
    Bytes texts;
    for (const auto& [id, text] : entries) {
        Put32(out, id);
        Put32(out, offset + static_cast<uint32_t>(texts.size()));
        Put32(out, static_cast<uint32_t>(text.size()));
        for (unsigned char c : text) {
            uint16_t u = platform::Cp1252ToUnicode(c);
            texts.push_back(static_cast<char>(u & 0xFF));
            texts.push_back(static_cast<char>(u >> 8));
        }
    }
    return out + texts;
}

TAdStringResource::TAdStringResource(const std::string& resourceName) {
    std::shared_ptr<const Bytes> data;
    {
        std::lock_guard<std::mutex> lock(ResourceMutex());
        auto it = Resources().find(platform::UpperCase(resourceName.substr(0, 255)));
        if (it != Resources().end()) data = it->second;
    }
    if (!data) throw EFsStringResourceError(ReaderMessage(3, resourceName));
    if (data->size() < 8 || data->compare(0, 4, "STR0") != 0)
        throw EFsStringResourceError(ReaderMessage(5, resourceName));
    uint32_t count = Get32(*data, 4);
    if (8 + uint64_t(count) * 12 > data->size()) throw EFsStringResourceError(ReaderMessage(5, resourceName));
    data_ = std::move(data);
}

bool TAdStringResource::Find(uint32_t id, uint32_t& offset, uint32_t& length) const {
    const Bytes& b = *data_;
    int64_t low = 0, high = static_cast<int64_t>(Get32(b, 4)) - 1;
    while (low <= high) {
        int64_t mid = (low + high) / 2;
        size_t at = 8 + static_cast<size_t>(mid) * 12;
        uint32_t mid_id = Get32(b, at);
        if (mid_id == id) {
            offset = Get32(b, at + 4);
            length = Get32(b, at + 8);
            return uint64_t(offset) + uint64_t(length) * 2 <= b.size();
        }
        if (mid_id < id) low = mid + 1;
        else high = mid - 1;
    }
    return false;
}

std::u16string TAdStringResource::Units(uint32_t offset, uint32_t length) const {
    std::u16string u;
    u.reserve(length);
    const Bytes& b = *data_;
    for (uint32_t i = 0; i < length; ++i) {
        size_t at = offset + 2 * size_t(i);
        u.push_back(static_cast<char16_t>(static_cast<unsigned char>(b[at]) |
                                          static_cast<unsigned char>(b[at + 1]) << 8));
    }
    return u;
}

std::string TAdStringResource::GetString(uint32_t id) const {
    uint32_t offset = 0, length = 0;
    if (!Find(id, offset, length)) {
        if (raiseOnMissing_) throw EFsStringResourceError(ReaderMessage(1, std::to_string(id)));
        return "";
    }
    return UnitsToCp1252(Units(offset, length));
}

char* TAdStringResource::GetStringBuffer(uint32_t id, char* buffer, uint32_t bufferSize) const {
    if (bufferSize == 0) return buffer;
    buffer[0] = 0;
    uint32_t offset = 0, length = 0;
    if (!Find(id, offset, length)) {
        if (raiseOnMissing_) throw EFsStringResourceError(ReaderMessage(1, std::to_string(id)));
        return buffer;
    }
    std::u16string u = Units(offset, length);
    std::string text = UnitsToCp1252(u);
    while (!u.empty() && text.size() >= bufferSize) {
        u.pop_back();
        text = UnitsToCp1252(u);
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return buffer;
}

const TAdStringResource& SioErrorStrings() {
    static const TAdStringResource* table = [] {
        std::vector<std::pair<uint32_t, std::string>> entries;
        for (const auto& e : kErrorTexts) entries.emplace_back(e.id, e.text);
        std::sort(entries.begin(), entries.end());
        RegisterStringResource("SIO_ERROR_STRINGS_ENGLISH", BuildStr0Resource(entries));
        return new TAdStringResource("SIO_ERROR_STRINGS_ENGLISH");
    }();
    return *table;
}

std::string ErrorMsg(int16_t code) {
    int id = code < 0 ? -int(code) : int(code);
    std::string text = SioErrorStrings().GetString(static_cast<uint32_t>(id)).substr(0, 255);
    if (!text.empty()) return text;
    // The system's own message for that number, on one line.
    char buf[256];
    const char* sys = strerror_r(id, buf, sizeof buf);
    std::string s = sys ? sys : "";
    if (s.empty() || s.rfind("Unknown error", 0) == 0) return "";
    s = s.substr(0, 255);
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
