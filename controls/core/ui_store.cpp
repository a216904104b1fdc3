#include "controls/core/ui_store.h"

#include <algorithm>

#include "editor/base/ui_exceptions.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"

namespace nv {

using namespace platform;

TUiAbstractStore::~TUiAbstractStore() {
    // A listener may remove itself (or others) while it is told.
    auto listeners = std::move(listeners_);
    for (auto& [key, fn] : listeners)
        if (fn) fn();
}

void TUiAbstractStore::Open() {
    if (++openCount_ == 1) {
        try {
            DoOpen();
        } catch (...) {
            openCount_ = 0;
            throw;
        }
    }
}

void TUiAbstractStore::Close() {
    if (openCount_ > 0) --openCount_;
    if (openCount_ == 0) DoClose();
}

void TUiAbstractStore::CheckOpen() const {
    if (openCount_ <= 0) throw EUiException("The store is not open");
}

int TUiAbstractStore::ReadInteger(const std::string& section, const std::string& key, int def) {
    int value = def;
    return TryStrToInt(ReadString(section, key, IntToStr(def)), value) ? value : def;
}

void TUiAbstractStore::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void TUiAbstractStore::AddFreeListener(const void* key, std::function<void()> onFreed) {
    RemoveFreeListener(key);
    listeners_.emplace_back(key, std::move(onFreed));
}

void TUiAbstractStore::RemoveFreeListener(const void* key) {
    std::erase_if(listeners_, [key](const auto& l) { return l.first == key; });
}

bool ValidStoreName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

TUiIniFileStore::~TUiIniFileStore() = default;

std::string TUiIniFileStore::IniFileName() const {
    std::string name = name_;
    if (name.empty()) {
        const std::string program = ExtractFileName(ProgramFilePath());
        name = ChangeFileExt(program.empty() ? std::string("norvane") : program, ".INI");
    }
    if (name.find('.') == std::string::npos) name += ".INI";
    return name;
}

void TUiIniFileStore::SetIniFileName(const std::string& name) {
    if (!name.empty() && !ValidStoreName(name)) throw EUiException("Invalid INI file name: " + name);
    name_ = name;
}

std::string TUiIniFileStore::Folder() const {
    return folder_.empty() ? ConfigFolder() : IncludeTrailingPathDelimiter(folder_);
}

std::string TUiIniFileStore::FilePath() const { return Folder() + IniFileName(); }

void TUiIniFileStore::DoOpen() {
    file_ = std::make_unique<IniFile>(FilePath());
    doc_ = file_->Load();
    loaded_ = doc_.Serialize();
    changed_ = false;
}

void TUiIniFileStore::DoClose() {
    if (!file_) return;
    std::unique_ptr<IniFile> file = std::move(file_);
    IniDocument doc = std::move(doc_);
    doc_ = IniDocument();
    // Values written back as they were leave the file alone.
    if (!changed_ || doc.Serialize() == loaded_) return;
    changed_ = false;
    ForceDirectories(ExtractFileDir(file->FileName()));
    file->Save(doc);
}

std::string TUiIniFileStore::ReadString(const std::string& section, const std::string& key, const std::string& def) {
    CheckOpen();
    return doc_.Get(section, key, def);
}

void TUiIniFileStore::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    CheckOpen();
    doc_.Set(section, key, value);
    changed_ = true;
}

void TUiIniFileStore::EraseSection(const std::string& section) {
    CheckOpen();
    if (!doc_.SectionExists(section)) return;
    doc_.EraseSection(section);
    changed_ = true;
}

bool TUiIniFileStore::ValueExists(const std::string& section, const std::string& key) {
    CheckOpen();
    return doc_.ValueExists(section, key);
}

}  // namespace nv
