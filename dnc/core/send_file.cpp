#include "dnc/core/send_file.h"

#include <cstdlib>

#include "dnc/core/tape_code.h"
#include "platform/base/atomic_file_writer.h"
#include "platform/base/files.h"

namespace nv {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Three characters read as an integer: leading blanks, an optional sign,
// decimal digits or hexadecimal ones after '$', 'x', 'X' or '0x'.
bool ParseThree(std::string_view s, int& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        int d = HexDigit(s[i]);
        if (d < 0 || d >= base) return false;
        v = v * base + d;
    }
    value = neg ? -v : v;
    return true;
}

// "'<' ($3C)", or "($1B)" for a character that cannot be shown.
std::string DescribeChar(char c) {
    unsigned char uc = static_cast<unsigned char>(c);
    static const char* digits = "0123456789ABCDEF";
    std::string hex = std::string("($") + digits[uc >> 4] + digits[uc & 15] + ")";
    return (uc >= 32 && uc < 127) ? std::string("'") + c + "' " + hex : hex;
}

const char* CodeName(int tcode) { return tcode == tcEia ? "EIA" : "ISO"; }

}  // namespace

std::vector<TControlStringItem> ParseControlString(std::string_view text) {
    std::vector<TControlStringItem> items;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/') {
            if (i + 3 < text.size()) {
                int v = 0;
                if (ParseThree(text.substr(i + 1, 3), v)) items.push_back({true, 0, v});
                i += 3;
            }
            continue;
        }
        items.push_back({false, text[i], 0});
    }
    return items;
}

std::string WriteControlString(std::string_view text, int tcode) {
    std::string out;
    for (const TControlStringItem& it : ParseControlString(text)) {
        if (it.IsNumber)
            out += static_cast<char>(it.Value & 0xFF);
        else
            out += tcode == tcEia ? static_cast<char>(EncodeEIA(it.Char)) : it.Char;
    }
    return out;
}

std::string UncodedControlString(std::string_view text, int tcode, std::string_view label) {
    if (tcode != tcEia) return "";
    for (const TControlStringItem& it : ParseControlString(text))
        if (!it.IsNumber && !HasEiaCode(it.Char))
            return "The character " + DescribeChar(it.Char) + " of the " + std::string(label) +
                   " string has no EIA code: nothing was sent";
    return "";
}

std::string UncodedSendStrings(const MachComRec& rec) {
    std::string m = UncodedControlString(rec.SendStart, rec.TapeCode, "Start Send");
    return m.empty() ? UncodedControlString(rec.SendEnd, rec.TapeCode, "End Send") : m;
}

std::string LeaderBytes(int llen) { return llen > 0 ? std::string(size_t(llen) * 10 + 1, '\0') : std::string(); }

TSendBodyResult ConvertSendBody(std::string_view src, const TSendBodyOptions& o) {
    TSendBodyResult r;
    size_t end = src.find('\x1A');
    if (end != std::string_view::npos) src = src.substr(0, end);
    const std::string_view blockEnd = BlockEnd(o.TapeCode);
    const bool commentOn = o.LineCommentChar.size() == 1;
    r.Body.reserve(src.size() + src.size() / 16);
    size_t pos = 0;
    int lineNo = 0;
    bool afterCrLf = false;
    while (pos < src.size()) {
        size_t stop = src.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) stop = src.size();
        std::string_view line = src.substr(pos, stop - pos);
        size_t next = stop;
        bool crlf = false;
        if (stop < src.size()) {
            crlf = src[stop] == '\r' && stop + 1 < src.size() && src[stop + 1] == '\n';
            next = stop + (crlf ? 2 : 1);
        }
        ++lineNo;
        // A lone LF right after a CR LF is a redundant line feed, not a line.
        bool redundant = o.StripLfs && afterCrLf && line.empty() && stop < src.size() && src[stop] == '\n';
        afterCrLf = crlf || (redundant && afterCrLf);
        pos = next;
        if (redundant) continue;
        if (!line.empty() && commentOn && line[0] == o.LineCommentChar[0]) continue;
        if (o.StripBlanks && line.empty()) continue;
        size_t bad = 0;
        if (FindUncodedChar(line, o.TapeCode, bad)) {
            r.Ok = false;
            r.Body.clear();
            r.Line = lineNo;
            r.Char = line[bad];
            r.Message = "The character " + DescribeChar(r.Char) + " on line " + std::to_string(lineNo) + " has no " +
                        CodeName(o.TapeCode) + " code: nothing was sent";
            return r;
        }
        r.Body += EncodeLine(line, o.TapeCode);
        r.Body += blockEnd;
    }
    return r;
}

std::string AssembleSendFile(const MachComRec& rec, std::string_view body) {
    std::string leader = LeaderBytes(rec.LeaderLength);
    std::string out = WriteControlString(rec.SendStart, rec.TapeCode);
    out += leader;
    out += body;
    out += leader;
    out += WriteControlString(rec.SendEnd, rec.TapeCode);
    return out;
}

std::string ConvertReceivedBytes(std::string_view in, int tcode) {
    if (tcode != tcEia && tcode != tcIso) return std::string(in);
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    auto isEob = [](unsigned char c) { return c == 13 || c == 0x80 || c == 0x8D; };
    bool afterEob = false;
    for (size_t i = 0; i < in.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (afterEob) {
            afterEob = false;
            while (i < in.size() && isEob(static_cast<unsigned char>(in[i]))) ++i;
            if (i >= in.size()) break;
            c = static_cast<unsigned char>(in[i]);
        }
        if (c == 10) continue;
        if (isEob(c)) {
            out += "\r\n";
            afterEob = true;
            continue;
        }
        out += tcode == tcEia ? DecodeEIA(c) : static_cast<char>(c & 0x7F);
    }
    return out;
}

bool ConvertReceivedFile(const std::string& path, int tcode, std::string* error) {
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(path, bytes, &code)) {
        if (error) *error = "Cannot read " + path + " (error " + std::to_string(code) + ")";
        return false;
    }
    platform::AtomicFileWriter w;
    if (!w.Open(path, &code)) {
        if (error) *error = "Cannot write " + path + " (error " + std::to_string(code) + ")";
        return false;
    }
    w.Write(ConvertReceivedBytes(bytes, tcode));
    if (!w.Commit(&code)) {
        if (error) *error = "Cannot write " + path + " (error " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

}  // namespace nv

namespace nv {
namespace {
bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
    platform::AtomicFileWriter w;
    int code = 0;
    if (w.Open(path, &code)) {
        w.Write(bytes);
        if (w.Commit(&code)) return true;
    }
    error = "Cannot write " + path + " (error " + std::to_string(code) + ")";
    return false;
}
}  // namespace

TSendBodyResult BuildSendFiles(const MachComRec& rec, const TSendBodyOptions& options, std::string_view text,
                              const std::string& sendFile, const std::string& bodyFile) {
    TSendBodyOptions o = options;
    o.TapeCode = rec.TapeCode;
    if (std::string m = UncodedSendStrings(rec); !m.empty()) return {false, "", 0, 0, m};
    TSendBodyResult r = ConvertSendBody(text, o);
    if (!r.Ok) return r;
    std::string err;
    if (!WriteWhole(bodyFile, r.Body, err) || !WriteWhole(sendFile, AssembleSendFile(rec, r.Body), err)) {
        r.Ok = false;
        r.Message = err;
    }
    return r;
}
}  // namespace nv
