#include "shell/core/html_help.h"

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/process_start.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {

THelpRequest gLast;
std::function<void(const std::string&)> gOpener;

void OpenPage(const std::string& page) {
    if (gOpener) {
        gOpener(page);
        return;
    }
    // Help never complains: a missing opener leaves the call without effect.
    platform::StartProcess({"xdg-open", page}, std::string());
}

// A topic names a page in the help folder and nothing else.
bool PlainTopic(const std::string& topic) {
    if (topic.empty() || topic == "." || topic == "..") return false;
    for (unsigned char c : topic)
        if (c < 0x20 || c == '/' || c == '\\') return false;
    return true;
}

int Record(const std::string& address, unsigned command, unsigned data, const std::string& page) {
    gLast = THelpRequest{address, command, data, std::string()};
    if (!page.empty() && platform::FileExists(page)) {
        gLast.OpenedPage = page;
        OpenPage(page);
        return 0;
    }
    // Help asked for and nothing to show: the user learns which page is missing.
    platform::MessageDlg(HelpPageMissingText(page.empty() ? address : page), platform::MsgDlgType::mtInformation,
                         platform::mbOK);
    return 0;
}

}  // namespace

std::string HelpPageMissingText(const std::string& page) { return "No help page was found: " + page; }

const THelpRequest& LastHelpRequest() { return gLast; }
void ClearHelpRequests() { gLast = THelpRequest{}; }

std::string HelpPageFor(const std::string& HelpFile, unsigned Command, unsigned Data, const std::string& Topic) {
    std::string folder = platform::ExtractFilePath(HelpFile) + "help/";
    switch (Command) {
    case HH_DISPLAY_TOPIC: return PlainTopic(Topic) ? folder + Topic + ".html" : std::string();
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX: return folder + "index.html";
    case HH_HELP_CONTEXT: return folder + std::to_string(Data) + ".html";
    default: return std::string();
    }
}

int CallHtmlHelp(void*, const std::string& HelpFile, unsigned Command, unsigned Data) {
    return Record(HelpFile, Command, Data, HelpPageFor(HelpFile, Command, Data, std::string()));
}

int ShowHelpTopic(void*, const std::string& HelpFile, const std::string& Topic) {
    return Record(HelpFile + " ::/" + Topic + ".html", HH_DISPLAY_TOPIC, 0,
                  HelpPageFor(HelpFile, HH_DISPLAY_TOPIC, 0, Topic));
}

int ShowHelpContext(unsigned Context) { return CallHtmlHelp(nullptr, HtmlHelpFile, HH_HELP_CONTEXT, Context); }
int ShowHelpTopic(const std::string& Topic) { return ShowHelpTopic(nullptr, HtmlHelpFile, Topic); }

void InitHelpFile(const std::string& programFolder) {
    HtmlHelpFile = platform::IncludeTrailingPathDelimiter(programFolder) + "zvx2020.chm";
}

void SetHelpOpenerForTesting(std::function<void(const std::string& page)> opener) { gOpener = std::move(opener); }

}  // namespace nv
