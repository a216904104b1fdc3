#pragma once
// Stores: places of sections holding named text values, opened and closed
// around each use. Opening nests: only the outermost Open and Close open and
// close the place, so several users may open one store inside each other.
//
// The INI-file store keeps its values in an INI file of the user's
// configuration folder. While it is open the file is held in memory; the
// outermost Close writes it back in one piece (a new file renamed over the
// old), so a store is never left half written; a store whose values came
// back unchanged leaves its file alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ini_file.h"

namespace nv {

class TUiAbstractStore {
public:
    TUiAbstractStore() = default;
    TUiAbstractStore(const TUiAbstractStore&) = delete;
    TUiAbstractStore& operator=(const TUiAbstractStore&) = delete;
    // Tells every listener that the store is gone.
    virtual ~TUiAbstractStore();

    void Open();
    // Closes the place when the count reaches 0 (also when it was not open).
    void Close();
    int OpenCount() const { return openCount_; }
    bool IsOpen() const { return openCount_ > 0; }

    // Valid only while the store is open (EUiException otherwise).
    virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) = 0;
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void EraseSection(const std::string&) {}
    // Whether the key holds a value (a list stops reading at the first gap).
    virtual bool ValueExists(const std::string& section, const std::string& key) = 0;
    // The default written in decimal; a text that is no integer gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int def);
    void WriteInteger(const std::string& section, const std::string& key, int value);

    // Users that hold the store hear of its end (the key removes the listener).
    void AddFreeListener(const void* key, std::function<void()> onFreed);
    void RemoveFreeListener(const void* key);

protected:
    virtual void DoOpen() = 0;
    virtual void DoClose() = 0;
    void CheckOpen() const;

private:
    int openCount_ = 0;
    std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

class TUiIniFileStore : public TUiAbstractStore {
public:
    TUiIniFileStore() = default;
    ~TUiIniFileStore() override;

    // The file name: empty means the program's name with ".INI", a name
    // without a dot gets ".INI". A name is a plain file name: one with a
    // folder separator or ".." is refused (EUiException) and nothing changes.
    std::string IniFileName() const;
    void SetIniFileName(const std::string& name);
    // Kept for stored forms; the file lies in the user's configuration
    // folder either way (the program's folder is not the user's to write).
    bool UseExeDir() const { return useExeDir_; }
    void SetUseExeDir(bool on) { useExeDir_ = on; }
    // The folder (with its trailing '/'); the configuration folder by default.
    std::string Folder() const;
    void SetFolder(const std::string& folder) { folder_ = folder; }
    // Folder + IniFileName.
    std::string FilePath() const;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    void EraseSection(const std::string& section) override;
    bool ValueExists(const std::string& section, const std::string& key) override;

protected:
    // Reads the file (a missing one is empty).
    void DoOpen() override;
    // Writes the file back when something changed: EIniFileException when it
    // cannot be written (the store is closed all the same).
    void DoClose() override;

private:
    std::string name_;
    std::string folder_;
    bool useExeDir_ = false;
    std::unique_ptr<platform::IniFile> file_;
    platform::IniDocument doc_;
    std::string loaded_;
    bool changed_ = false;
};

// A file name is usable as a store's name: not empty, no folder separator,
// no "..".
bool ValidStoreName(const std::string& name);

}  // namespace nv
