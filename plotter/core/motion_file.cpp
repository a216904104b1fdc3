#include "plotter/core/motion_file.h"

#include <cerrno>
#include <cstring>

#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv {

const TMotionRecord MotionRecordTemplate{};

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& name) {
    int code = platform::ErrnoToIoCode(errno);
    throw platform::EInOutError(what + " \"" + name + "\": " + platform::IoCodeText(code), code);
}

void PutI16(unsigned char* p, int16_t v) {
    uint16_t u = uint16_t(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
}
int16_t GetI16(const unsigned char* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
void PutF64(unsigned char* p, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(u >> (8 * i));
}
double GetF64(const unsigned char* p) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

}  // namespace

void EncodeMotionRecord(const TMotionRecord& r, unsigned char out[MotionRecordSize]) {
    std::memset(out, 0, MotionRecordSize);
    out[0] = r.Marker;
    PutI16(out + 3, r.OperationNumber);
    PutI16(out + 5, r.Spare2);
    PutI16(out + 7, r.Spare3);
    out[9] = r.MotionType;
    const double v[12] = {r.Center1, r.Center2,    r.Radius, r.End1,   r.End2,   r.End3,
                          r.CycleValue, r.Start1, r.Start2, r.Start3, r.Spare4, r.Feed};
    for (int i = 0; i < 12; ++i) PutF64(out + 10 + 8 * i, v[i]);
}

TMotionRecord DecodeMotionRecord(const unsigned char in[MotionRecordSize]) {
    TMotionRecord r;
    r.Marker = in[0];
    r.OperationNumber = GetI16(in + 3);
    r.Spare2 = GetI16(in + 5);
    r.Spare3 = GetI16(in + 7);
    r.MotionType = in[9];
    double* v[12] = {&r.Center1, &r.Center2, &r.Radius, &r.End1,   &r.End2,   &r.End3,
                     &r.CycleValue, &r.Start1, &r.Start2, &r.Start3, &r.Spare4, &r.Feed};
    for (int i = 0; i < 12; ++i) *v[i] = GetF64(in + 10 + 8 * i);
    return r;
}

TMotionFile::~TMotionFile() {
    if (file_) std::fclose(file_);
}

void TMotionFile::Create(const std::string& folder) {
    Delete();
    std::string name = platform::CreateTempFile("NCCA", ".MOT", folder);
    if (name.empty()) ThrowIo("Cannot create the motion file in", folder.empty() ? platform::PrivateTempFolder() : folder);
    name_ = name;
    file_ = std::fopen(name_.c_str(), "r+b");
    if (!file_) ThrowIo("Cannot open the motion file", name_);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    records_ = 0;
}

void TMotionFile::Append(const TMotionRecord& r) {
    if (!file_) return;
    unsigned char buf[MotionRecordSize];
    EncodeMotionRecord(r, buf);
    if (std::fwrite(buf, 1, MotionRecordSize, file_) != size_t(MotionRecordSize))
        ThrowIo("Cannot write the motion file", name_);
    ++records_;
}

void TMotionFile::Truncate() {
    if (name_.empty()) return;
    if (file_) std::fclose(file_);
    file_ = std::fopen(name_.c_str(), "w+b");
    if (!file_) ThrowIo("Cannot open the motion file", name_);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    records_ = 0;
}

void TMotionFile::Flush() {
    if (file_ && std::fflush(file_) != 0) ThrowIo("Cannot write the motion file", name_);
}

void TMotionFile::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) ThrowIo("Cannot write the motion file", name_);
}

void TMotionFile::Reopen() {
    if (file_ || name_.empty()) return;
    file_ = std::fopen(name_.c_str(), "r+b");
    if (!file_) ThrowIo("Cannot open the motion file", name_);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    std::fseek(file_, 0, SEEK_END);
    int64_t size = platform::FileSize(name_);
    records_ = size > 0 ? size / MotionRecordSize : 0;
}

void TMotionFile::Delete() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!name_.empty()) platform::DeleteFile(name_);
    name_.clear();
    records_ = 0;
}

bool ReadMotionFile(const std::string& fileName, std::vector<TMotionRecord>& records, std::string& error,
                    int64_t maxRecords) {
    records.clear();
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(fileName, bytes, &code)) {
        error = "Cannot read the motion file \"" + fileName + "\": " + platform::IoCodeText(code);
        return false;
    }
    if (bytes.size() % MotionRecordSize != 0) {
        error = "The motion file \"" + fileName + "\" is damaged: its size is no whole number of records";
        return false;
    }
    int64_t count = int64_t(bytes.size() / MotionRecordSize);
    if (count > maxRecords) {
        error = "The motion file \"" + fileName + "\" holds more records than can be read";
        return false;
    }
    records.reserve(size_t(count));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int64_t i = 0; i < count; ++i) records.push_back(DecodeMotionRecord(p + i * MotionRecordSize));
    return true;
}

}  // namespace nv
