// The version-record reader: any bytes as a file that may be a PE file with
// a version resource, and as a version block of its own.
#include "editor/base/fs_version_info.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = nv::fuzz::Text(data, size);
    nv::TFsVersionRecord record;
    (void)nv::ReadFileVersionRecord(bytes, record);
    std::string value;
    (void)record.StringValue("040904e4", "FileVersion", value);
    if (nv::ParseVersionInfoBlock(bytes, record)) {
        for (const auto& table : record.stringTables)
            for (const auto& [name, text] : table.values)
                if (name.size() > size || text.size() > size) nv::fuzz::Broken("text longer than the record");
        (void)nv::FsLocaleNumericVersion(value, ',');
    }
    return 0;
}
