#pragma once
// Components and controls as the class library arranges them: a component
// has an owner that frees it, a name, and hears of components joining and
// leaving its owner (Notification); a control is a component with a window,
// a parent control, bounds and a lazily created window handle (CreateWnd
// runs once, when the window is first needed); a form is a top-level control
// that owns the components on it; a label shows a caption and may name the
// control that its mnemonic focuses.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/gui/window.h"

namespace nv::platform {

enum class TOperation { opInsert, opRemove };

// How a control sits in its parent: stacked along an edge at its own height
// (top, bottom) or width (left, right), or filling what the others leave.
// The parent arranges its aligned children, in the order they were given
// their parent, whenever it or one of them changes size.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    virtual void SetName(const std::string& name);
    int Tag = 0;

    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(size_t(index)); }
    // Ignoring ASCII case, as component names compare.
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    // Tells the owner and every component of the owner that c joined; a
    // class calls it at the end of its constructor so that listeners see the
    // finished object.
    void AnnounceInsert();

    // c hears of this component's destruction (and this of c's).
    void FreeNotification(TComponent* c);
    void RemoveFreeNotification(TComponent* c);
    // The default passes the notice on to every owned component.
    virtual void Notification(TComponent* c, TOperation op);

    // Loading from a form description: Loaded runs when it ends.
    bool Loading() const { return loading_; }
    void BeginLoading();
    void EndLoading();  // also ends loading of the owned components, then Loaded
    virtual void Loaded() {}
    bool Destroying() const { return destroying_; }
    // At design time (no designer here: always false).
    bool Designing() const { return false; }

    // Forms and frames answer true.
    virtual bool IsFormOrFrame() const { return false; }

protected:
    // Frees the owned components, last first (the destructors of classes
    // with windows call it before their window goes).
    void DestroyComponents();
    void MarkDestroying() { destroying_ = true; }

private:
    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    bool loading_ = false;
    bool destroying_ = false;
};

// A control with a window. The window exists from construction (the toolkit
// needs it); the class library's "handle allocation" is modelled by
// HandleNeeded, which runs CreateWnd once.
class TWinControl : public TComponent, public TWindow {
public:
    explicit TWinControl(TComponent* owner, uint32_t style = 0, uint32_t exStyle = 0);
    ~TWinControl() override;

    TWinControl* ParentControl() const { return parentControl_; }
    void SetParentControl(TWinControl* parent);
    // For the layer's containers whose toolkit side places the window itself
    // (a notebook's pages, a document window's client): the parent control
    // without moving the window.
    void AdoptParentControl(TWinControl* parent) { parentControl_ = parent; }
    // The nearest parent that is a form or frame (the control itself when it is one).
    TWinControl* GetParentForm() const;

    bool HandleAllocated() const { return handleAllocated_; }
    void HandleNeeded();
    // Window re-creation keeps the toolkit window and runs the hooks again.
    void RecreateWnd();

    // The size asked for passes ConstrainBounds first.
    void SetBounds(int left, int top, int width, int height);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    // The space kept free inside the control around its aligned children.
    void SetAlignMargin(int margin);
    // The control is never made narrower than its contents need (a row of
    // captions stays readable when its window is narrow; others give way).
    void KeepNaturalWidth();
    // The width the control's contents need (a label's text, a button's caption).
    int NaturalWidth() const;
    // Arranges the aligned children now.
    void Realign();
    bool ControlVisible() const { return visible_; }
    void SetVisible(bool on);

    // Fired when the control's bounds change (after the window has them).
    virtual void BoundsChanged() {}
    virtual void VisibleChanged() {}

    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    // For controls built on a toolkit control of their own (the edit).
    TWinControl(TComponent* owner, NativeTag tag, uint32_t style, uint32_t exStyle);
    virtual void CreateWnd() {}
    virtual void DestroyWnd() {}
    // A control whose size is fixed in a direction keeps its current width
    // or height there (SetBounds still moves it).
    virtual void ConstrainBounds(int& /*width*/, int& /*height*/) {}

private:
    TWinControl* parentControl_ = nullptr;
    bool handleAllocated_ = false;
    bool visible_ = false;
    TAlign align_ = TAlign::alNone;
};


class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner = nullptr);
    ~TForm() override;
    bool IsFormOrFrame() const override { return true; }
    TWinControl* ActiveControl() const;

    // Shows the form as a modal window until ModalResult is set (a button's
    // ModalResult, Close, the window's close box: mrCancel); returns it.
    int ShowModal();
    // Sizes the form to what its aligned controls ask for (at least the
    // minimum, at most the screen's free area) and centres it on the window
    // that is active (the main window when none is).
    void FitToContents(int minWidth, int minHeight);
    void CentreOnOwner();
    // Centred in the screen's work area.
    void CentreOnScreen();
    // The form's creation and destruction as events: a form built in code
    // calls DoCreate at the end of its constructor and DoDestroy first in its
    // destructor, while its components are all there (DoDestroy runs once).
    std::function<void()> OnCreate;
    std::function<void()> OnDestroy;
    void DoCreate();
    void DoDestroy();
    // A modeless form shown while a modal one is up belongs to that form
    // until it closes, so that it takes clicks and keys too (otherwise the
    // modal form blocks it); it is placed at the owner's lower right.
    void ShowOverModalForm();
    // A small window that stays above the others (a progress window).
    void SetStayOnTop(bool on);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    // Asked before a modal form closes with a result; false keeps it open.
    std::function<bool(int result)> OnCloseQuery;
    // Esc pressed anywhere in the modal form: true when the form handled it
    // (it then does not close with mrCancel).
    std::function<bool()> OnEscape;
    // Tests: runs once each time a form is shown modally (to inspect and close it).
    // A hook that throws, or that FailModalHookForTesting marks as failed
    // while it runs, closes its form with mrCancel, so a test that went
    // wrong inside a modal form ends instead of waiting for a close that
    // never comes. The reporter hears what a hook threw (without one, the
    // error is shown as any handler's is).
    static void SetModalHookForTesting(std::function<void(TForm&)> hook);
    static void SetModalHookErrorReporterForTesting(std::function<void(const std::string& what)> reporter);
    // The modal hook running on this thread failed (a test's fatal check).
    static void FailModalHookForTesting();

    // A form shown modelessly is asked to close (its close box, or Close):
    // false keeps it shown, and OnClose does not run.
    std::function<bool()> OnCloseRequest;
    // A form shown modelessly is closing (its close box): it hides after this.
    std::function<void()> OnClose;
    // Closes a modelessly shown form as its close box does; true when it closed.
    bool Close();
    // Files dropped on the form from a file manager, while it takes them.
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    void SetAcceptFiles(bool on);
    bool AcceptFiles() const { return acceptFiles_; }
    bool Modal() const { return modal_; }

protected:
    // A form nobody placed opens centred on the window the user works in,
    // not in the screen's corner.
    void PlaceForFirstShow() override { CentreOnOwner(); }

private:
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool destroyDone_ = false;
    bool acceptFiles_ = false;
};

class TLabel : public TWinControl {
public:
    explicit TLabel(TComponent* owner);
    void SetCaption(const std::string& text) override;
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; Invalidate(); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on) { parentFont_ = on; }
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c) { focusControl_ = c; }
    TFont& Font() { return font_; }

    void WndProc(Msg& msg) override;

private:
    void AdjustBounds();
    bool autoSize_ = true;
    bool transparent_ = false;
    bool parentFont_ = true;
    TWinControl* focusControl_ = nullptr;
    TFont font_;
};

}  // namespace nv::platform
