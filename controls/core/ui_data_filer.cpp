#include "controls/core/ui_data_filer.h"

#include <algorithm>
#include <map>

#include "platform/base/number_format.h"

namespace nv {

using namespace platform;

namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

bool SameText(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

int FloatPrecision(TUiFloatType t) {
    switch (t) {
        case TUiFloatType::ftSingle: return 7;
        case TUiFloatType::ftDouble: return 15;
        case TUiFloatType::ftExtended:
        case TUiFloatType::ftComp: return 18;
        case TUiFloatType::ftCurrency: return 19;
    }
    return 15;
}

// Kinds whose empty text is a value of its own.
bool EmptyIsAValue(TUiTypeKind k) {
    return k == TUiTypeKind::tkString || k == TUiTypeKind::tkLString || k == TUiTypeKind::tkWChar;
}

}  // namespace

// ---- registry -------------------------------------------------------------------------

void TUiPropertyRegistry::Integer(const std::string& name, std::function<int()> get, std::function<void(int)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkInteger;
    p.GetOrdinal = [get] { return int64_t(get()); };
    p.SetOrdinal = [set](int64_t v) { set(int(v)); };
    Add(std::move(p));
}

void TUiPropertyRegistry::Boolean(const std::string& name, std::function<bool()> get, std::function<void(bool)> set) {
    Enumeration(name, {"False", "True"}, [get] { return get() ? 1 : 0; }, [set](int v) { set(v != 0); });
}

void TUiPropertyRegistry::Char(const std::string& name, std::function<char()> get, std::function<void(char)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkChar;
    p.GetOrdinal = [get] { return int64_t(static_cast<unsigned char>(get())); };
    p.SetOrdinal = [set](int64_t v) { set(char(v)); };
    Add(std::move(p));
}

void TUiPropertyRegistry::Enumeration(const std::string& name, std::vector<std::string> valueNames,
                                      std::function<int()> get, std::function<void(int)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkEnumeration;
    p.ValueNames = std::move(valueNames);
    p.GetOrdinal = [get] { return int64_t(get()); };
    p.SetOrdinal = [set](int64_t v) { set(int(v)); };
    Add(std::move(p));
}

void TUiPropertyRegistry::SetOf(const std::string& name, std::vector<std::string> memberNames,
                                std::function<uint32_t()> get, std::function<void(uint32_t)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkSet;
    p.ValueNames = std::move(memberNames);
    p.GetOrdinal = [get] { return int64_t(get()); };
    p.SetOrdinal = [set](int64_t v) { set(uint32_t(v)); };
    Add(std::move(p));
}

void TUiPropertyRegistry::Float(const std::string& name, TUiFloatType type, std::function<double()> get,
                                std::function<void(double)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkFloat;
    p.FloatType = type;
    p.GetFloat = std::move(get);
    p.SetFloat = std::move(set);
    Add(std::move(p));
}

void TUiPropertyRegistry::String(const std::string& name, std::function<std::string()> get,
                                 std::function<void(const std::string&)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkLString;
    p.GetString = std::move(get);
    p.SetString = std::move(set);
    Add(std::move(p));
}

void TUiPropertyRegistry::Strings(const std::string& name, std::function<std::vector<std::string>()> get,
                                  std::function<void(const std::vector<std::string>&)> set) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkClass;
    p.TypeName = "TStrings";
    p.GetStrings = std::move(get);
    p.SetStrings = std::move(set);
    Add(std::move(p));
}

void TUiPropertyRegistry::Object(const std::string& name, std::function<void(TUiPropertyRegistry&)> nested) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkClass;
    p.Nested = std::move(nested);
    Add(std::move(p));
}

void TUiPropertyRegistry::Collection(const std::string& name, std::function<int()> count,
                                     std::function<IUiPublished*(int)> item) {
    TUiPropertyInfo p;
    p.Name = name;
    p.Kind = TUiTypeKind::tkClass;
    p.TypeName = "TUiCollection";
    p.CollectionCount = std::move(count);
    p.CollectionItem = std::move(item);
    Add(std::move(p));
}

// ---- property list ---------------------------------------------------------------------

TUiPropertyList::TUiPropertyList(IUiPublished* instance, const std::string& prefix) {
    if (!instance) return;
    TUiPropertyRegistry registry;
    instance->PublishProperties(registry);
    for (TUiPropertyInfo& p : registry.Entries()) {
        if (p.Kind == TUiTypeKind::tkUnknown || p.Kind == TUiTypeKind::tkMethod) continue;
        if (!prefix.empty()) p.Name = (prefix + "." + p.Name).substr(0, 255);
        if (SameText(p.TypeName, "TUiCollection")) {
            // Each item's properties take the place of the collection's own entry.
            const int n = p.CollectionCount ? p.CollectionCount() : 0;
            for (int i = 0; i < n; ++i) {
                TUiPropertyList item(p.CollectionItem(i), p.Name + "[" + std::to_string(i) + "]");
                for (int k = 0; k < item.Count(); ++k) entries_.push_back(item.Items(k));
            }
            continue;
        }
        entries_.push_back(std::move(p));
    }
}

const TUiPropertyInfo* TUiPropertyList::FindProperty(const std::string& name) const {
    for (const TUiPropertyInfo& p : entries_)
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

// ---- property-name lines ---------------------------------------------------------------

bool SplitPropertyName(const std::string& line, std::string& component, std::string& property) {
    const size_t dot = line.find('.');
    if (line.empty() || dot == std::string::npos) return false;
    component = Trim(line.substr(0, dot));
    property = Trim(line.substr(dot + 1));
    return !component.empty() && !property.empty();
}

void FixPropertyNames(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines, bool resolve) {
    for (size_t i = lines.size(); i-- > 0;) {
        std::string component, property;
        TUiPropertyLine& line = lines[i];
        bool keep = SplitPropertyName(line.Text, component, property);
        if (keep && resolve) {
            line.Object = root.FindPublished(component);
            keep = line.Object != nullptr;
        } else if (keep) {
            keep = line.Object != nullptr;
            if (keep) line.Text = line.Object->PublishedName() + "." + property;
        }
        if (!keep) lines.erase(lines.begin() + long(i));
    }
}

// ---- the filer --------------------------------------------------------------------------

std::string TUiDataFiler::PropertyText(const TUiPropertyInfo& p) {
    switch (p.Kind) {
        case TUiTypeKind::tkInteger: return IntToStr(p.GetOrdinal());
        case TUiTypeKind::tkChar:
        case TUiTypeKind::tkWChar: {
            const int64_t c = p.GetOrdinal();
            return c == 0 ? std::string() : std::string(1, char(c));
        }
        case TUiTypeKind::tkEnumeration: {
            const int64_t v = p.GetOrdinal();
            return v >= 0 && v < int64_t(p.ValueNames.size()) ? p.ValueNames[size_t(v)] : IntToStr(v);
        }
        case TUiTypeKind::tkFloat:
            return FloatToStrF(p.GetFloat(), FloatFormat::ffGeneral, FloatPrecision(p.FloatType), 0, '.');
        case TUiTypeKind::tkString:
        case TUiTypeKind::tkLString:
        case TUiTypeKind::tkVariant: return p.GetString();
        case TUiTypeKind::tkSet: {
            const uint64_t bits = uint64_t(p.GetOrdinal());
            std::string text = "[";
            bool first = true;
            for (size_t m = 0; m < std::min<size_t>(32, p.ValueNames.size()); ++m)
                if (bits & (uint64_t(1) << m)) {
                    if (!first) text += ",";
                    text += p.ValueNames[m];
                    first = false;
                }
            return text + "]";
        }
        default: return std::string();
    }
}

void TUiDataFiler::ApplyText(const TUiPropertyInfo& p, const std::string& text) {
    switch (p.Kind) {
        case TUiTypeKind::tkInteger: {
            int v = 0;
            p.SetOrdinal(TryStrToInt(text, v) ? v : 0);
            return;
        }
        case TUiTypeKind::tkChar:
        case TUiTypeKind::tkWChar: p.SetOrdinal(text.empty() ? 0 : static_cast<unsigned char>(text[0])); return;
        case TUiTypeKind::tkEnumeration:
            for (size_t v = 0; v < p.ValueNames.size(); ++v)
                if (SameText(p.ValueNames[v], text)) {
                    p.SetOrdinal(int64_t(v));
                    return;
                }
            return;
        case TUiTypeKind::tkFloat: {
            // Stored reals carry '.'; a ',' of other writers is read too.
            double v = 0;
            if (TryStrToFloat(text, v, '.') || TryStrToFloat(text, v, ',')) p.SetFloat(v);
            return;
        }
        case TUiTypeKind::tkString:
        case TUiTypeKind::tkLString:
        case TUiTypeKind::tkVariant: p.SetString(text); return;
        case TUiTypeKind::tkSet: {
            uint64_t bits = 0;
            std::string word;
            auto take = [&] {
                for (size_t m = 0; m < std::min<size_t>(32, p.ValueNames.size()); ++m)
                    if (!word.empty() && SameText(p.ValueNames[m], word)) bits |= uint64_t(1) << m;
                word.clear();
            };
            for (char c : text) {
                if (c == ' ' || c == ',' || c == '[' || c == ']' || c == '\t') take();
                else word += c;
            }
            take();
            p.SetOrdinal(int64_t(bits));
            return;
        }
        default: return;
    }
}

void TUiDataFiler::FileObject(const TUiPropertyInfo& p, bool save) {
    const std::string key = KeyName(p.Name);
    if (p.GetStrings) {
        const std::string listSection = section_ + "." + key;
        if (save) {
            const std::vector<std::string> lines = p.GetStrings();
            EraseSection(listSection);
            if (!lines.empty()) {
                WriteString(listSection, "Count", IntToStr(int64_t(lines.size())));
                for (size_t i = 0; i < lines.size(); ++i) WriteString(listSection, "Item" + IntToStr(int64_t(i)), lines[i]);
            }
        } else {
            int n = 0;
            if (!TryStrToInt(Trim(ReadString(listSection, "Count", "0")), n)) n = 0;
            // A stored count is outside input: bounded, and a gap ends the list.
            n = std::min(n, kMaxListCount);
            if (n > 0) {
                std::vector<std::string> lines;
                for (int i = 0; i < n; ++i) {
                    const std::string itemKey = "Item" + IntToStr(i);
                    if (store_ && !store_->ValueExists(listSection, itemKey)) break;
                    lines.push_back(ReadString(listSection, itemKey, ""));
                }
                p.SetStrings(lines);
            }
        }
    }
    if (p.Nested) {
        TUiPropertyRegistry registry;
        p.Nested(registry);
        std::unique_ptr<TUiDataFiler> filer = CreateFiler();
        filer->SetKeyPrefix(key);
        for (const TUiPropertyInfo& nested : registry.Entries()) {
            if (save) filer->SaveProperty(nested);
            else filer->LoadProperty(nested);
        }
    }
}

void TUiDataFiler::SaveProperty(const TUiPropertyInfo& p) {
    if (p.Kind == TUiTypeKind::tkClass) {
        FileObject(p, true);
        return;
    }
    const std::string text = PropertyText(p);
    if (text.empty() && !EmptyIsAValue(p.Kind)) return;
    WriteString(section_, KeyName(p.Name), Trim(text));
}

void TUiDataFiler::LoadProperty(const TUiPropertyInfo& p) {
    try {
        if (p.Kind == TUiTypeKind::tkClass) {
            FileObject(p, false);
            return;
        }
        const std::string current = PropertyText(p);
        if (current.empty() && !EmptyIsAValue(p.Kind)) return;
        ApplyText(p, Trim(ReadString(section_, KeyName(p.Name), current)));
    } catch (...) {
        // One property that cannot be loaded keeps its value; the others still load.
    }
}

template <class Fn>
void TUiDataFiler::EachLine(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines, Fn fn) {
    FixPropertyNames(root, lines, false);
    // One property list per component.
    std::map<IUiPublished*, std::unique_ptr<TUiPropertyList>> lists;
    for (const TUiPropertyLine& line : lines)
        if (!lists.count(line.Object)) lists[line.Object] = std::make_unique<TUiPropertyList>(line.Object);
    for (const TUiPropertyLine& line : lines) {
        std::string component, property;
        if (!SplitPropertyName(line.Text, component, property)) continue;
        keyPrefix_ = line.Object->PublishedName() + ".";
        if (const TUiPropertyInfo* p = lists[line.Object]->FindProperty(property)) fn(*p);
    }
}

void TUiDataFiler::SaveProperties(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines) {
    EachLine(root, lines, [this](const TUiPropertyInfo& p) { SaveProperty(p); });
}

void TUiDataFiler::LoadProperties(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines) {
    EachLine(root, lines, [this](const TUiPropertyInfo& p) { LoadProperty(p); });
}

}  // namespace nv
