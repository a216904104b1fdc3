#pragma once
// The help loader. The help viewer is an outside program that this system
// does not load: no library is looked up by name, so every help call
// returns 0 as it does when the viewer is absent. What a call asks for is
// built and recorded all the same, and when the program's help folder holds
// an HTML page for the topic, the desktop's opener shows that page; when it
// holds none, a message names the page looked for.
#include <functional>
#include <string>

namespace nv {

// Help commands.
inline constexpr unsigned HH_DISPLAY_TOPIC = 0;
inline constexpr unsigned HH_DISPLAY_TOC = 1;
inline constexpr unsigned HH_DISPLAY_INDEX = 2;
inline constexpr unsigned HH_HELP_CONTEXT = 15;

// The last help request: the help address asked for ("<file> ::/<topic>.html"
// for a topic, the help file for a command), the command and its data.
struct THelpRequest {
    std::string Address;
    unsigned Command = 0;
    unsigned Data = 0;
    std::string OpenedPage;  // the HTML page handed to the opener, "" when none
};
const THelpRequest& LastHelpRequest();
// The message shown when the page (or, without one, the address) is missing.
std::string HelpPageMissingText(const std::string& page);
void ClearHelpRequests();

// Window is the asking window's handle (unused: no viewer is embedded).
int CallHtmlHelp(void* Window, const std::string& HelpFile, unsigned Command, unsigned Data);
int ShowHelpTopic(void* Window, const std::string& HelpFile, const std::string& Topic);
// The usual dialog forms: the program's help file with a context id or a topic.
int ShowHelpContext(unsigned Context);
int ShowHelpTopic(const std::string& Topic);

// The folder of HTML pages beside the help file ("<folder of HelpFile>/help/").
// A topic's page is "<Topic>.html", a context id's "<id>.html", the
// contents "index.html".
std::string HelpPageFor(const std::string& HelpFile, unsigned Command, unsigned Data, const std::string& Topic);

// Sets HtmlHelpFile to the program's folder + "zvx2020.chm".
void InitHelpFile(const std::string& programFolder);

// Tests: replaces the opener (default: "xdg-open" <page> through an argv).
void SetHelpOpenerForTesting(std::function<void(const std::string& page)> opener);

}  // namespace nv
