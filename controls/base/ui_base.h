#pragma once
// The shared base of the control family: the per-form controller (key
// commands, entry options, epoch, timer pool, insert mode shared between the
// controls, and a hidden window for deferred notifications), the control
// bases with their attached caption label, focus notifications and wheel
// event, and the typed collections of child controls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "editor/base/ui_command_processor.h"
#include "editor/base/ui_timer_pool.h"
#include "editor/base/window_messages.h"
#include "platform/base/set.h"
#include "platform/gui/component.h"

namespace nv {

using platform::Msg;
using platform::TComponent;
using platform::TOperation;
using platform::TWinControl;
using platform::WindowHandle;

inline const char* kUiAboutText = "v3.06";

class TUiCollection;
class TUiCollectionStreamer;

// A component that may own collections of child controls.
class TUiComponent : public TComponent {
public:
    explicit TUiComponent(TComponent* owner = nullptr);
    ~TUiComponent() override;
    std::string About() const { return kUiAboutText; }
    void SetAbout(const std::string&) {}
    TUiCollectionStreamer* Streamer(bool create);
    void Loaded() override;
    // The children a form description holds: the items of the stored collections.
    std::vector<TComponent*> StreamedChildren() const;

private:
    std::unique_ptr<TUiCollectionStreamer> streamer_;
};

enum class TUiBaseEFOption {
    efoAutoAdvanceChar, efoAutoAdvanceLeftRight, efoAutoAdvanceUpDown, efoAutoSelect, efoBeepOnError,
    efoInsertPushes,
};
using TUiBaseEFOptions = platform::Set<TUiBaseEFOption>;

class TUiController;
using TDelayNotifyEvent = std::function<void(TComponent* sender, uint16_t notifyCode)>;
using TDataErrorEvent = std::function<void(TComponent* sender, uint16_t errorCode, const std::string& errorMsg)>;
using TGetEpochEvent = std::function<void(TComponent* sender, int& epoch)>;
using TIsSpecialControlEvent = std::function<void(TComponent* sender, TWinControl* control, bool& special)>;
using TPostEditEvent = std::function<void(TComponent* sender, TWinControl* gainingControl)>;
using TPreEditEvent = std::function<void(TComponent* sender, TWinControl* losingControl)>;

class TUiController : public TUiComponent {
public:
    explicit TUiController(TComponent* owner);
    ~TUiController() override;

    TUiBaseEFOptions EntryOptions() const { return entryOptions_; }
    void SetEntryOptions(TUiBaseEFOptions o) { entryOptions_ = o; }
    TUiCommandProcessor& EntryCommands() { return *entryCommands_; }
    int Epoch() const;
    void SetEpoch(int epoch);  // 1600..3999, else ignored
    bool ErrorPending() const { return errorPending_; }
    void SetErrorPending(bool on) { errorPending_ = on; }
    // The message an entry field reported last (codes from 32768 up show it).
    const std::string& ErrorText() const { return errorText_; }
    void SetErrorText(const std::string& text) { errorText_ = text; }
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool on) { insertMode_ = on; }
    TUiTimerPool& TimerPool() { return *timerPool_; }

    TDelayNotifyEvent OnDelayNotify;
    TDataErrorEvent OnError;
    TGetEpochEvent OnGetEpoch;
    TIsSpecialControlEvent OnIsSpecialControl;
    TPostEditEvent OnPostEdit;
    TPreEditEvent OnPreEdit;
    TTriggerEvent OnTimerTrigger;

    // The hidden message window, made on first use.
    WindowHandle GetHandle();
    bool HandleAllocated() const { return window_ != nullptr; }

    void DoOnError(TComponent* field, uint16_t errorCode, const std::string& message);
    void DoOnPreEdit(TComponent* field, TWinControl* losingControl);
    void DoOnPostEdit(TComponent* field, TWinControl* gainingControl);
    bool IsSpecialControl(WindowHandle h);

    // The controller window's message procedure.
    void HandleMessage(Msg& msg);

private:
    class MessageWindow;
    TUiBaseEFOptions entryOptions_;
    std::unique_ptr<TUiCommandProcessor> entryCommands_;
    int epoch_;
    bool errorPending_ = false;
    bool insertMode_ = true;
    std::string errorText_;
    std::unique_ptr<TUiTimerPool> timerPool_;
    std::unique_ptr<MessageWindow> window_;
};

// Finds the control behind a window handle of the family.
TWinControl* FindControlOfHandle(WindowHandle h);

class TUiAttachedLabel;

class TUiLabelInfo {
public:
    TUiLabelInfo(std::function<void()> positionChanged, std::function<void()> visibilityChanged)
        : positionChanged_(std::move(positionChanged)), visibilityChanged_(std::move(visibilityChanged)) {}
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    void SetOffsetX(int x);
    void SetOffsetY(int y);
    void SetOffsets(int x, int y);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    // Sets the flag without the callback (a label found on the form).
    void MarkVisible(bool on) { visible_ = on; }
    TUiAttachedLabel* Label() const { return label_; }
    void SetLabel(TUiAttachedLabel* l) { label_ = l; }
    // OffsetX and OffsetY are stored only while the label is visible.
    bool OffsetsStored() const { return visible_; }

private:
    int offsetX_ = 0;
    int offsetY_ = 0;
    bool visible_ = false;
    TUiAttachedLabel* label_ = nullptr;
    std::function<void()> positionChanged_;
    std::function<void()> visibilityChanged_;
};

class TUiAttachedLabel : public platform::TLabel {
public:
    explicit TUiAttachedLabel(TComponent* owner);
    TUiAttachedLabel(TComponent* owner, TWinControl* control);
    TWinControl* Control() const { return control_; }
    void SetControl(TWinControl* c) { control_ = c; }
    void Loaded() override;
    void BoundsChanged() override;
    // Placement by the labelled control itself: not reported back to it.
    void PlaceFromControl(int left, int top);

private:
    void TellControl();
    bool placing_ = false;
    TWinControl* control_ = nullptr;
};

// What the controls with an attached label share (the control base and the edit base).
class TUiLabelHost {
public:
    explicit TUiLabelHost(TWinControl& self, bool labelAutoSize);
    virtual ~TUiLabelHost();
    TUiLabelInfo& LabelInfo() { return *labelInfo_; }
    // The handlers of the family's label messages; true when msg was one.
    bool HandleLabelMessage(Msg& msg);
    void ControlMoved();     // after the bounds changed
    void ControlVisibilityChanged();
    void LabelDestroyed(TComponent* c);
    void PlaceLabel();
    void FreeLabel();

private:
    void LabelVisibilityChanged();
    TWinControl& self_;
    bool labelAutoSize_;
    std::unique_ptr<TUiLabelInfo> labelInfo_;
};

using TMouseWheelEvent = std::function<void(TComponent* sender, platform::TShiftState shift, int16_t delta,
                                            int16_t xPos, int16_t yPos)>;

class TUiCustomControl : public TWinControl, public TUiLabelHost {
public:
    explicit TUiCustomControl(TComponent* owner, uint32_t style = 0, uint32_t exStyle = 0);
    ~TUiCustomControl() override;

    std::string About() const { return kUiAboutText; }
    void SetAbout(const std::string&) {}
    TUiCollectionStreamer* Streamer(bool create);
    std::vector<TComponent*> StreamedChildren() const;

    TMouseWheelEvent OnMouseWheel;
    std::function<void()> AfterEnter;
    std::function<void()> AfterExit;

    void WndProc(Msg& msg) override;
    void Notification(TComponent* c, TOperation op) override;
    void Loaded() override;
    void BoundsChanged() override;
    void VisibleChanged() override;

protected:
    virtual void DoOnMouseWheel(platform::TShiftState shift, int16_t delta, int16_t x, int16_t y);

private:
    std::unique_ptr<TUiCollectionStreamer> streamer_;
};

// The nearest form or frame of a component (through the parent controls,
// else through the owners).
TComponent* GetImmediateParentForm(TComponent* c);
// The first controller among a form's components.
TUiController* FindController(TComponent* form);

class TUiCustomControlEx : public TUiCustomControl {
public:
    explicit TUiCustomControlEx(TComponent* owner, uint32_t style = 0, uint32_t exStyle = 0);
    ~TUiCustomControlEx() override;
    TUiController* Controller() const { return controller_; }
    virtual void SetController(TUiController* c);
    bool ControllerAssigned() const { return controller_ != nullptr; }
    void Notification(TComponent* c, TOperation op) override;

protected:
    // Finds the controller (ENoControllerAssigned at run time when the form has none).
    void CreateWnd() override;

private:
    TUiController* controller_ = nullptr;
};

// A windowless member of the family (here: a window that takes no focus).
class TUiGraphicControl : public TWinControl {
public:
    explicit TUiGraphicControl(TComponent* owner);
    std::string About() const { return kUiAboutText; }
    void SetAbout(const std::string&) {}
};

class TUiCollectibleControl;

// Which controls a collection takes.
using TUiItemClass = std::function<bool(const TUiCollectibleControl*)>;
template <typename T>
TUiItemClass ItemClassOf() {
    return [](const TUiCollectibleControl* c) { return dynamic_cast<const T*>(c) != nullptr; };
}

class TUiCollection {
public:
    // The owner must be a TUiComponent or a TUiCustomControl (30242).
    TUiCollection(TComponent* owner, TUiItemClass itemClass);
    virtual ~TUiCollection();

    int GetCount() const { return int(items_.size()); }
    TUiCollectibleControl* GetItem(int index) const { return items_.at(size_t(index)); }
    TUiCollectibleControl* ItemByName(const std::string& name) const;  // exact comparison
    bool Stored() const { return stored_; }
    void SetStored(bool on) { stored_ = on; }
    TComponent* Owner() const { return owner_; }
    const TUiItemClass& ItemClass() const { return itemClass_; }

    virtual void Changed();
    virtual void Clear();
    std::function<void()> OnChanged;

    // Joining and leaving (the item checks its class: 30243).
    void AddItem(TUiCollectibleControl* item);
    void RemoveItem(TUiCollectibleControl* item);
    void RunLoadedChange();

private:
    TComponent* owner_;
    TUiItemClass itemClass_;
    std::vector<TUiCollectibleControl*> items_;
    TUiCollectionStreamer* streamer_ = nullptr;
    bool stored_ = true;
    bool loading_ = false;
    bool loaded_ = false;
    bool inChanged_ = false;
    bool clearing_ = false;
};

class TUiCollectionStreamer {
public:
    explicit TUiCollectionStreamer(TComponent* owner) : owner_(owner) {}
    TComponent* Owner() const { return owner_; }
    std::vector<TUiCollection*>& Collections() { return collections_; }
    const std::vector<TUiCollection*>& Collections() const { return collections_; }

private:
    TComponent* owner_;
    std::vector<TUiCollection*> collections_;
};

class TUiCollectibleControl : public TUiCustomControl {
public:
    // The owner must have a streamer with collections (30241, 30242).
    explicit TUiCollectibleControl(TComponent* owner);
    ~TUiCollectibleControl() override;
    // Joins the first collection of the owner whose class it belongs to (30246);
    // called once the object is complete (Make does it).
    void JoinCollection();
    template <typename T, typename... A>
    static T* Make(TComponent* owner, A&&... args) {
        T* item = new T(owner, std::forward<A>(args)...);
        try {
            item->JoinCollection();
        } catch (...) {
            delete item;
            throw;
        }
        return item;
    }
    TUiCollection* Collection() const { return collection_; }
    void SetCollection(TUiCollection* c);
    virtual std::string ItemClassName() const { return "TUiCollectibleControl"; }
    virtual std::string BaseName() const { return "CollectionItem"; }
    void SetName(const std::string& name) override;

private:
    friend class TUiCollection;
    TUiCollection* collection_ = nullptr;
};

}  // namespace nv
