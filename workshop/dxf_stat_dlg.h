#pragma once
// "DXF Import Status": the modeless window in which a DXF import reports
// while it runs: the file, the drawing's version, the current operation,
// the diagnostic messages and running counts of what was read. The import
// runs on the window's own thread, so the window repaints only when it lets
// the messages run, which it does at most ten times a second (and at the end).
#include <array>
#include <string>
#include <vector>

#include "geometry/dxf_reader.h"
#include "platform/gui/button.h"
#include "platform/gui/component.h"
#include "platform/gui/list_box.h"

namespace nv {

class TDXFStatDlg : public platform::TForm, public IDxfImportStatus {
public:
    TDXFStatDlg();
    ~TDXFStatDlg() override;

    // Shows the window afresh: every counter and the message list reset,
    // the version "Unknown", Close disabled.
    void FormShow();

    void SetFileName(const std::string& name, bool unixFormat) override;
    void SetVersion(const std::string& code) override;
    void SetOperation(const std::string& text) override;
    void AddMessage(const std::string& text) override;
    void Count(TCounter counter) override;
    // Close enabled and focused.
    void Finish() override;
    void Button1Click();

    // What the labels show (for tests and the window).
    std::string FileNameText() const;
    std::string VersionText() const;
    std::string OperationText() const;
    std::vector<std::string> Messages() const { return messages_; }
    std::string CounterText(const std::string& caption) const;
    bool CloseEnabled() const;
    // How often the window has let its messages run during this import.
    int Refreshes() const { return refreshes_; }

    // The version text of a header code ("AC1015" "Rev 2000/2"; others "Unknown").
    static std::string VersionName(const std::string& code);

private:
    void Changed();
    void Refresh();

    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TLabel* Label22 = nullptr;
    platform::TListBox* ListBox1 = nullptr;
    platform::TButton* Button1 = nullptr;
    struct Counter {
        const char* caption;
        platform::TLabel* value;
        int count;
        bool counted;
    };
    std::array<Counter, 10> counters_{};
    std::vector<std::string> messages_;
    uint32_t lastRefresh_ = 0;
    bool dirty_ = false;
    int refreshes_ = 0;
};

// The one status window, made on first use and kept for the run.
TDXFStatDlg& DXFStatDlg();

}  // namespace nv
