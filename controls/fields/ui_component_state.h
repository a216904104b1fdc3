#pragma once
// The component state saver: chosen properties of the components of its
// form ("<component>.<property>" lines) are restored from a store when the
// form is created and saved when it closes, through the property filer.
// Once loaded it takes over the form's create, close-query and destroy
// events and calls the form's own handlers from them: restore after the
// form's create handler; save after an accepted close query; at
// destruction save once when no close saved. A form whose state was never
// restored does not overwrite the stored state.
#include <functional>
#include <string>
#include <vector>

#include "controls/core/ui_data_filer.h"
#include "platform/gui/component.h"

namespace nv {

class TUiComponentState : public platform::TComponent {
public:
    // The owner must be a form or frame (EUiException 30337 otherwise).
    explicit TUiComponentState(TComponent* owner);
    ~TUiComponentState() override;

    bool Active() const { return active_; }
    void SetActive(bool on) { active_ = on; }
    // An empty section reads as the form's class name, and is filed under it.
    std::string Section() const;
    void SetSection(const std::string& section) { section_ = section; }
    TUiAbstractStore* Storage() const { return storage_; }
    // A store that goes away switches the saver off.
    void SetStorage(TUiAbstractStore* store);
    // The lines as texts (resolved against the form when it is loaded).
    std::vector<std::string> StoredProperties() const;
    void SetStoredProperties(const std::vector<std::string>& lines);
    const std::vector<TUiPropertyLine>& StoredLines() const { return lines_; }

    void RestoreState();
    void SaveState();
    bool Restored() const { return restored_; }
    bool Saved() const { return saved_; }

    // Takes over the form's events and resolves the lines.
    void Loaded() override;
    void Notification(TComponent* c, platform::TOperation op) override;

    std::function<void()> OnSaveState;
    std::function<void()> OnRestoreState;

private:
    class FormRoot;
    platform::TForm* Form() const;
    void HookForm();
    void UnhookForm();
    void DoRestoreState();
    void DoSaveState();

    bool active_ = true;
    std::string section_;
    TUiAbstractStore* storage_ = nullptr;
    std::vector<TUiPropertyLine> lines_;
    std::vector<std::pair<const platform::TComponent*, IUiPublished*>> found_;
    bool restored_ = false, saved_ = false;
    bool hooked_ = false;
    std::function<void()> heldCreate_, heldDestroy_;
    std::function<bool(int)> heldCloseQuery_;
};

// The class name a form answers for an empty section (its type's name
// without namespaces, as the form's code spells it).
std::string FormClassName(const platform::TComponent& form);

}  // namespace nv
