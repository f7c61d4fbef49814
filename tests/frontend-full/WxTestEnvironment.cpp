// The host layer is started once for the whole test program, as kadmi starts
// it: SDL (under its dummy driver) and then the toolkit on the display that
// xvfb-run gives. A toolkit assertion or error fails the test it happens in
// instead of opening a modal box that nobody would ever close.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/log.h>

#include "host/Pal.h"

namespace {

void failOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion in " << function.utf8_string() << ": " << condition.utf8_string() << " "
        << message.utf8_string();
}

// Errors and warnings would otherwise reach the user as a message box.
class FailOnErrorLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            ADD_FAILURE() << "toolkit logged: " << message.utf8_string();
    }
};

class WxTestEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) {
            if (std::getenv("CI"))
                FAIL() << "the dialogs need a display: run the tests under xvfb-run";
            GTEST_SKIP() << "no display (run under xvfb-run)";
        }
        wxSetAssertHandler(failOnAssert);
        static char name[] = "test_frontend_full";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        ASSERT_TRUE(palInit(argc, argv));
        started = true;
        delete wxLog::SetActiveTarget(new FailOnErrorLog);
    }

    void TearDown() override
    {
        if (started)
            palQuit();
    }

private:
    bool started = false;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new WxTestEnvironment);

} // namespace
