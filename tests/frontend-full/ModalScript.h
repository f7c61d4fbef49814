#pragma once
// Drives the modal dialogs that the code under test opens: each one takes the
// next step of the script. An answered step ends the dialog at once with an
// id, without showing it (the native file dialogs and message boxes); an
// acted step shows the dialog and runs in its modal loop, where it must end
// the dialog itself. A dialog nobody ends is cancelled after ten seconds and
// fails the test, and a dialog with no step left is cancelled unshown.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

class ModalScript : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    using Action = std::function<void(wxDialog*)>;

    ModalScript()
    {
        Register();
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (shown && shown->IsModal()) {
                ADD_FAILURE() << "the dialog \"" << shown->GetTitle().utf8_string() << "\" was never ended";
                shown->EndModal(wxID_CANCEL);
            }
        });
    }
    ~ModalScript() override
    {
        Unregister();
        EXPECT_TRUE(steps.empty()) << steps.size() << " dialogs expected were never opened";
    }

    void answer(Answer step) { steps.push_back({std::move(step), {}}); }
    void act(Action step) { steps.push_back({{}, std::move(step)}); }
    int opened() const { return count; }

protected:
    int Enter(wxDialog* dialog) override
    {
        ++count;
        if (steps.empty()) {
            ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().utf8_string() << "\"";
            return wxID_CANCEL;
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        if (step.answer)
            return step.answer(dialog);
        shown = dialog;
        watchdog.StartOnce(10000);
        dialog->CallAfter([dialog, action = std::move(step.action)] { action(dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == shown) {
            watchdog.Stop();
            shown = nullptr;
        }
    }

private:
    struct Step {
        Answer answer;
        Action action;
    };
    std::deque<Step> steps;
    wxDialog* shown = nullptr;
    wxTimer watchdog;
    int count = 0;
};

// The first child window of parent (depth first) of class T that matches.
template <class T>
T* findChild(wxWindow* parent, const std::function<bool(T*)>& matches = {})
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child); found && (!matches || matches(found)))
            return found;
        if (T* deeper = findChild<T>(child, matches))
            return deeper;
    }
    return nullptr;
}

// The child of class T labelled exactly so (the label in UTF-8).
template <class T>
T* childLabelled(wxWindow* parent, const std::string& label)
{
    return findChild<T>(parent, [&](T* window) { return window->GetLabel().utf8_string() == label; });
}
