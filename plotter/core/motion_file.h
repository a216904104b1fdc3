#pragma once
// The motion file: one packed 187-byte little-endian record per executed move
// of a defined machining operation, handed to the solids-verifier export.
//   0 uint8 marker 1, 1 two spare bytes 0, 3 int16 operation number,
//   5 int16 -1, 7 int16 -1, 9 uint8 motion type, 10..98 twelve doubles
//   (centre 1, centre 2, radius, end 1..3, cycle value, start 1..3, 0, feed),
//   106 short string (length byte + 80 bytes), always empty.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nv {

constexpr int MotionRecordSize = 187;

struct TMotionRecord {
    uint8_t Marker = 1;
    int16_t OperationNumber = -1;
    int16_t Spare2 = -1;
    int16_t Spare3 = -1;
    uint8_t MotionType = 1;
    double Center1 = 0, Center2 = 0, Radius = 0;
    double End1 = 0, End2 = 0, End3 = 0;
    double CycleValue = 0;
    double Start1 = 0, Start2 = 0, Start3 = 0;
    double Spare4 = 0;
    double Feed = 0;
};

// The record every new record starts from.
extern const TMotionRecord MotionRecordTemplate;

void EncodeMotionRecord(const TMotionRecord& r, unsigned char out[MotionRecordSize]);
TMotionRecord DecodeMotionRecord(const unsigned char in[MotionRecordSize]);

// The open motion file of one plot window: a private temporary file, written
// through a buffer. File errors raise platform::EInOutError.
class TMotionFile {
public:
    TMotionFile() = default;
    ~TMotionFile();
    TMotionFile(const TMotionFile&) = delete;
    TMotionFile& operator=(const TMotionFile&) = delete;

    // Creates a new empty file "NCCA<unique>.MOT" in the folder (the
    // program's private temporary folder when empty) and opens it.
    void Create(const std::string& folder = "");
    const std::string& FileName() const { return name_; }
    bool IsOpen() const { return file_ != nullptr; }
    void Append(const TMotionRecord& r);
    // Empties the file (a new pass through the program).
    void Truncate();
    // Writes out what the buffer holds, so that a reader sees every record.
    void Flush();
    // Closes (the file stays) and opens again positioned at its end.
    void Close();
    void Reopen();
    // Closes and deletes the file.
    void Delete();
    int64_t Records() const { return records_; }

private:
    std::string name_;
    std::FILE* file_ = nullptr;
    int64_t records_ = 0;
};

// Reads every whole record of a motion file. A file whose size is no multiple
// of the record size is refused (false, message in error), so a truncated
// file is never taken for a complete one; at most maxRecords are read.
bool ReadMotionFile(const std::string& fileName, std::vector<TMotionRecord>& records, std::string& error,
                    int64_t maxRecords = 50'000'000);

}  // namespace nv
