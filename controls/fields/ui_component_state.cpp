#include "controls/fields/ui_component_state.h"

#include <cctype>
#include <typeinfo>

#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_resource.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

namespace {

constexpr uint16_t kOnlyOnForms = 30337;

// The type name's last part from the compiler's mangled name ("N2nv12TArtWorkshopE" -> "TArtWorkshop").
std::string LastNamePart(const char* mangled) {
    std::string m = mangled;
    std::string last;
    size_t i = 0;
    if (i < m.size() && m[i] == 'N') ++i;
    while (i < m.size() && std::isdigit(static_cast<unsigned char>(m[i]))) {
        size_t n = 0;
        while (i < m.size() && std::isdigit(static_cast<unsigned char>(m[i]))) n = n * 10 + size_t(m[i++] - '0');
        last = m.substr(i, n);
        i += n;
    }
    return last.empty() ? m : last;
}

}  // namespace

std::string FormClassName(const TComponent& form) { return LastNamePart(typeid(form).name()); }

// The form's components by name, as the filer looks them up.
// Each component found is remembered with its published side, so that its
// lines can be dropped when it goes (by then it is a component no more).
class TUiComponentState::FormRoot : public IUiPublishedRoot {
public:
    FormRoot(TComponent& form, std::vector<std::pair<const TComponent*, IUiPublished*>>& found)
        : form_(form), found_(found) {}
    IUiPublished* FindPublished(const std::string& name) override {
        TComponent* c = form_.FindComponent(name);
        auto* p = dynamic_cast<IUiPublished*>(c);
        if (p) found_.emplace_back(c, p);
        return p;
    }

private:
    TComponent& form_;
    std::vector<std::pair<const TComponent*, IUiPublished*>>& found_;
};

TUiComponentState::TUiComponentState(TComponent* owner) : TComponent(owner) {
    if (!owner || !owner->IsFormOrFrame()) {
        throw EUiException(GetUiString(kOnlyOnForms));
    }
}

TUiComponentState::~TUiComponentState() {
    UnhookForm();
    if (storage_) storage_->RemoveFreeListener(this);
}

TForm* TUiComponentState::Form() const {
    TComponent* o = Owner();
    if (auto* f = dynamic_cast<TForm*>(o)) return f;
    return o ? dynamic_cast<TForm*>(o->Owner()) : nullptr;
}

std::string TUiComponentState::Section() const {
    if (!section_.empty()) return section_;
    if (TForm* f = Form()) return FormClassName(*f);
    return std::string();
}

void TUiComponentState::SetStorage(TUiAbstractStore* store) {
    if (storage_) storage_->RemoveFreeListener(this);
    storage_ = store;
    if (storage_)
        storage_->AddFreeListener(this, [this] {
            storage_ = nullptr;
            active_ = false;
        });
}

std::vector<std::string> TUiComponentState::StoredProperties() const {
    std::vector<std::string> out;
    for (const TUiPropertyLine& l : lines_) out.push_back(l.Text);
    return out;
}

void TUiComponentState::SetStoredProperties(const std::vector<std::string>& lines) {
    lines_.clear();
    for (const std::string& l : lines) lines_.push_back({l, nullptr});
    if (Owner() && !Loading()) {
        FormRoot root(*Owner(), found_);
        FixPropertyNames(root, lines_, true);
    }
}

void TUiComponentState::Loaded() {
    HookForm();
    if (Owner()) {
        FormRoot root(*Owner(), found_);
        FixPropertyNames(root, lines_, true);
    }
}

void TUiComponentState::Notification(TComponent* c, TOperation op) {
    TComponent::Notification(c, op);
    if (op != TOperation::opRemove || Destroying() || c == this) return;
    for (auto it = found_.begin(); it != found_.end();) {
        if (it->first != c) {
            ++it;
            continue;
        }
        IUiPublished* gone = it->second;
        std::erase_if(lines_, [gone](const TUiPropertyLine& l) { return l.Object == gone; });
        it = found_.erase(it);
    }
}

void TUiComponentState::HookForm() {
    TForm* f = Form();
    if (!f || hooked_) return;
    hooked_ = true;
    heldCreate_ = f->OnCreate;
    heldCloseQuery_ = f->OnCloseQuery;
    heldDestroy_ = f->OnDestroy;
    f->OnCreate = [this] {
        if (heldCreate_) heldCreate_();
        if (active_) GuardedCall([this] { RestoreState(); });
    };
    f->OnCloseQuery = [this](int result) {
        bool canClose = heldCloseQuery_ ? heldCloseQuery_(result) : true;
        if (canClose && active_) GuardedCall([this] { SaveState(); });
        return canClose;
    };
    f->OnDestroy = [this] {
        if (active_ && !saved_) GuardedCall([this] { SaveState(); });
        if (heldDestroy_) heldDestroy_();
    };
}

void TUiComponentState::UnhookForm() {
    TForm* f = Form();
    if (!f || !hooked_) return;
    hooked_ = false;
    f->OnCreate = std::move(heldCreate_);
    f->OnCloseQuery = std::move(heldCloseQuery_);
    f->OnDestroy = std::move(heldDestroy_);
}

void TUiComponentState::RestoreState() {
    saved_ = false;
    DoRestoreState();
    restored_ = true;
    if (OnRestoreState) OnRestoreState();
}

void TUiComponentState::SaveState() {
    if (active_ && !restored_) return;
    DoSaveState();
    if (OnSaveState) OnSaveState();
    saved_ = true;
}

void TUiComponentState::DoRestoreState() {
    if (!storage_ || !Owner()) return;
    restored_ = true;
    FormRoot root(*Owner(), found_);
    TUiDataFiler filer(storage_, Section());
    storage_->Open();
    try {
        filer.LoadProperties(root, lines_);
    } catch (...) {
        // What cannot be restored keeps the form's own values.
    }
    storage_->Close();
}

void TUiComponentState::DoSaveState() {
    if (!storage_ || !Owner()) return;
    FormRoot root(*Owner(), found_);
    TUiDataFiler filer(storage_, Section());
    storage_->Open();
    try {
        filer.SaveProperties(root, lines_);
    } catch (...) {
        storage_->Close();
        throw;
    }
    storage_->Close();
}

}  // namespace nv
