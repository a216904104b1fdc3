// The file viewer's reading of a file: a file of any bytes opened as text
// and as a hex dump, its lines fetched from the start, around a clamped end
// and whole, and searched forwards and backwards, with a small page table so
// that pages are dropped and read again.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/viewer/file_viewer_model.h"
#include "fuzz_target.h"
#include "platform/base/exception.h"

namespace {

const std::string& FilePath() {
    static const std::string path = [] {
        std::string t = "/tmp/nv_fuzz_viewer_XXXXXX";
        if (!mkdtemp(t.data())) nv::fuzz::Broken("no scratch folder");
        static const std::string made = t;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return t + "/shown.nc";
    }();
    return path;
}

void ReadLines(nv::TUiFileViewerModel& v) {
    int length = 0;
    for (int64_t line = 0; line < 64; ++line) {
        const char* text = v.FetchLine(line, length);
        if (length < 0 || length > nv::kViewerLineCut + 1 || (length > 0 && !text)) nv::fuzz::Broken("line length");
    }
    const int64_t last = v.ClampLine(int64_t(1) << 40);
    if (last < 0) nv::fuzz::Broken("clamped line below 0");
    for (int64_t line = last - 3; line <= last + 1; ++line)
        if (line >= 0) (void)v.FetchLine(line, length);
    (void)v.WholeLine(0, 4096);
    (void)v.WholeLine(last, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t k = nv::fuzz::Pick(data, size, 4);
    std::string_view t = nv::fuzz::Text(data, size);
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(t.data(), std::streamsize(t.size()));
    }
    try {
        nv::TUiFileViewerModel v;
        v.SetBufferPageCount(2);
        v.SetFilterChars(k & 1);
        v.SetExpandTabs(k & 2);
        v.SetFileName(FilePath());
        v.SetIsOpen(true);
        ReadLines(v);
        const std::string needle(t.substr(0, t.size() < 3 ? t.size() : 3));
        (void)v.SearchText(needle, 0);
        (void)v.SearchText(needle, nv::vsoBackward | nv::vsoFromEnd);
        v.SetInHexMode(true);
        ReadLines(v);
    } catch (const nv::platform::Exception&) {
        // An unreadable file is refused by the viewer.
    }
    return 0;
}
