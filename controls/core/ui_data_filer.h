#pragma once
// The property filer: writes chosen properties of a form's components into
// a store and reads them back, each under the key "<component>.<property>"
// in one section. A component states its storable properties itself, in an
// explicit registry (PublishProperties): a name, a kind and the accessors;
// nested objects (a font) and collections (pages) add their own entries
// under the owning property's name.
//
// Text forms by kind: integers in decimal; characters as one character;
// enumerations by value name (read ignoring case); reals in general format
// with the kind's precision, always with '.' (read with '.' or ','); strings
// as they are; sets as "[a,b]" (read from words split at blanks, commas and
// brackets, unknown words skipped); string lists in a section of their own
// ("<section>.<key>") with "Count" and "Item0".., the count validated and
// capped, reading stopping at the first missing item.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/core/ui_store.h"

namespace nv {

enum class TUiTypeKind { tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
                         tkWChar, tkLString, tkVariant };

// The precisions of the real types.
enum class TUiFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurrency };

class TUiPropertyRegistry;

// A component (or object) that publishes storable properties.
class IUiPublished {
public:
    virtual ~IUiPublished() = default;
    virtual std::string PublishedName() const = 0;
    virtual void PublishProperties(TUiPropertyRegistry& registry) = 0;
};

// The components of a form, found by name (ignoring case).
class IUiPublishedRoot {
public:
    virtual ~IUiPublishedRoot() = default;
    virtual IUiPublished* FindPublished(const std::string& name) = 0;
};

// One published property with its accessors (those of its kind are set).
struct TUiPropertyInfo {
    std::string Name;
    TUiTypeKind Kind = TUiTypeKind::tkUnknown;
    std::string TypeName;
    // Integer, character, enumeration (value number) and set (bits 0..31).
    std::function<int64_t()> GetOrdinal;
    std::function<void(int64_t)> SetOrdinal;
    // Enumeration and set members by value.
    std::vector<std::string> ValueNames;
    TUiFloatType FloatType = TUiFloatType::ftDouble;
    std::function<double()> GetFloat;
    std::function<void(double)> SetFloat;
    // String and variant.
    std::function<std::string()> GetString;
    std::function<void(const std::string&)> SetString;
    // A class property: a string list, and/or an object with properties of its own.
    std::function<std::vector<std::string>()> GetStrings;
    std::function<void(const std::vector<std::string>&)> SetStrings;
    std::function<void(TUiPropertyRegistry&)> Nested;
    // A collection ("TUiCollection"): its items' properties are listed as Name[i].Property.
    std::function<int()> CollectionCount;
    std::function<IUiPublished*(int)> CollectionItem;
};

class TUiPropertyRegistry {
public:
    void Integer(const std::string& name, std::function<int()> get, std::function<void(int)> set);
    void Boolean(const std::string& name, std::function<bool()> get, std::function<void(bool)> set);
    void Char(const std::string& name, std::function<char()> get, std::function<void(char)> set);
    void Enumeration(const std::string& name, std::vector<std::string> valueNames, std::function<int()> get,
                     std::function<void(int)> set);
    void SetOf(const std::string& name, std::vector<std::string> memberNames, std::function<uint32_t()> get,
               std::function<void(uint32_t)> set);
    void Float(const std::string& name, TUiFloatType type, std::function<double()> get, std::function<void(double)> set);
    void String(const std::string& name, std::function<std::string()> get, std::function<void(const std::string&)> set);
    void Strings(const std::string& name, std::function<std::vector<std::string>()> get,
                 std::function<void(const std::vector<std::string>&)> set);
    void Object(const std::string& name, std::function<void(TUiPropertyRegistry&)> nested);
    void Collection(const std::string& name, std::function<int()> count, std::function<IUiPublished*(int)> item);
    void Add(TUiPropertyInfo info) { entries_.push_back(std::move(info)); }
    std::vector<TUiPropertyInfo>& Entries() { return entries_; }

private:
    std::vector<TUiPropertyInfo> entries_;
};

// The published properties of one instance, collections expanded; names
// carry the prefix ("Prefix.Name", cut to 255 characters).
class TUiPropertyList {
public:
    TUiPropertyList(IUiPublished* instance, const std::string& prefix = std::string());
    int Count() const { return int(entries_.size()); }
    const TUiPropertyInfo& Items(int index) const { return entries_.at(size_t(index)); }
    // The first entry of that name, ignoring case; nullptr when none.
    const TUiPropertyInfo* FindProperty(const std::string& name) const;

private:
    std::vector<TUiPropertyInfo> entries_;
};

// A line "<component>.<property>" with the component it names.
struct TUiPropertyLine {
    std::string Text;
    IUiPublished* Object = nullptr;
};

// Splits at the first "." (both parts trimmed); false for an empty line, one
// without a dot or with an empty part.
bool SplitPropertyName(const std::string& line, std::string& component, std::string& property);
// From the last line to the first: invalid lines go; resolving looks each
// component up (lines naming none go); otherwise a line with its component
// is rewritten with the component's current name and one without goes.
void FixPropertyNames(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines, bool resolve);

class TUiDataFiler {
public:
    // The largest count a stored list may claim.
    static constexpr int kMaxListCount = 1024;

    TUiDataFiler(TUiAbstractStore* store, const std::string& section, const std::string& keyPrefix = std::string())
        : store_(store), section_(section), keyPrefix_(keyPrefix) {}
    virtual ~TUiDataFiler() = default;

    const std::string& Section() const { return section_; }
    const std::string& KeyPrefix() const { return keyPrefix_; }
    void SetKeyPrefix(const std::string& prefix) { keyPrefix_ = prefix; }

    // The caller opens and closes the store. Saving errors propagate;
    // loading swallows each property's error and goes on.
    void SaveProperties(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines);
    void LoadProperties(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines);
    void SaveProperty(const TUiPropertyInfo& p);
    void LoadProperty(const TUiPropertyInfo& p);

    // A property's text form (empty for class properties and unknown kinds).
    static std::string PropertyText(const TUiPropertyInfo& p);
    // Applies a text to the property; a text that does not convert leaves
    // enumerations and reals unchanged.
    static void ApplyText(const TUiPropertyInfo& p, const std::string& text);

protected:
    virtual std::unique_ptr<TUiDataFiler> CreateFiler() {
        return std::make_unique<TUiDataFiler>(store_, section_, keyPrefix_);
    }
    virtual void EraseSection(const std::string& section) {
        if (store_) store_->EraseSection(section);
    }
    virtual std::string KeyName(const std::string& propertyName) const { return keyPrefix_ + propertyName; }
    virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) {
        return store_ ? store_->ReadString(section, key, def) : std::string();
    }
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) {
        if (store_) store_->WriteString(section, key, value);
    }

private:
    void FileObject(const TUiPropertyInfo& p, bool save);
    template <class Fn>
    void EachLine(IUiPublishedRoot& root, std::vector<TUiPropertyLine>& lines, Fn fn);

    TUiAbstractStore* store_;
    std::string section_;
    std::string keyPrefix_;
};

}  // namespace nv
