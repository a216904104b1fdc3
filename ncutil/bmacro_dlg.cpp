#include "ncutil/bmacro_dlg.h"

#include <cmath>

#include "controls/misc/bound_dialog.h"
#include "machine/core/setup_store.h"
#include "machine/numeric_edit.h"
#include "ncutil/process_dlg.h"
#include "platform/base/atomic_file_writer.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using platform::MessageDlg;
using platform::MsgDlgType;

namespace {

std::string VariablesFile() { return CommonFolder + "BMACROVARS.TXT"; }

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    platform::AtomicFileWriter f;
    int code = 0;
    if (!f.Open(path, &code)) throw platform::EInOutError(platform::IoCodeText(code) + ": " + path, code);
    f.Write(bytes);
    if (!f.Commit(&code)) throw platform::EInOutError(platform::IoCodeText(code) + ": " + path, code);
}

}  // namespace

TBMacroDialogValues LoadBMacroValues(const std::string& outputFile) {
    TBMacroDialogValues v;
    v.Ofilename = outputFile;
    platform::IniFile ini(MainIniPath);
    v.Prefix = ini.ReadString("GENERAL", "SUBPRE", "O");
    v.Ext = ini.ReadString("GENERAL", "SUBEXT", "TAP");
    v.Estopcode = ini.ReadString("GENERAL", "STOPCODE", "M30");
    v.KeepComments = ini.ReadBool("GENERAL", "KEEPCMTS", true);
    std::string vars;
    if (platform::FileExists(VariablesFile()) && platform::ReadFileBytes(VariablesFile(), vars)) v.Variables = vars;
    return v;
}

void SaveBMacroValues(const TBMacroDialogValues& v) {
    platform::IniFile ini(MainIniPath);
    ini.WriteString("GENERAL", "SUBPRE", v.Prefix);
    ini.WriteString("GENERAL", "SUBEXT", v.Ext);
    ini.WriteString("GENERAL", "STOPCODE", v.Estopcode);
    ini.WriteBool("GENERAL", "KEEPCMTS", v.KeepComments);
}

TBMacroResult RunBMacro(const TBMacroDialogValues& v, const std::vector<std::string>& program, TBMacroHost host) {
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TBMacroSettings s;
    s.StopCode = v.Estopcode;
    s.KeepComments = v.KeepComments;
    s.KeepSequence = v.KeepSequence;
    s.SubPrefix = v.Prefix;
    s.SubExt = v.Ext;
    s.SubFolder = platform::ExtractFileDir(v.Ofilename);
    s.CmtStart = c.CmtStart;
    s.CmtEnd = c.CmtEnd;
    double digits = 4;
    if (TryEvaluateText(c.Digr, digits, false)) s.Decimals = static_cast<int>(std::lround(digits));
    TBMacroInterpreter in(s, std::move(host));
    TBMacroResult r = in.Run(SplitLines(v.Variables), program);
    std::string bytes;
    for (const std::string& line : r.Output) bytes += line + "\r\n";
    WriteWhole(v.Ofilename, bytes);  // also after an error: what was written stays
    return r;
}

std::string BMacroErrorLineCaption(const TBMacroResult& r) {
    if (r.ErrorLine <= 0) return "Line # (Pre-Defined Variables)";
    std::string text = r.ErrorLineText.size() > 200 ? r.ErrorLineText.substr(0, 200) + "..." : r.ErrorLineText;
    return "Line # " + std::to_string(r.ErrorLine) + "  " + text;
}

std::string ShowBMacroDialog(const std::vector<std::string>& program, const std::string& outputFile) {
    TBMacroDialogValues v = LoadBMacroValues(outputFile);
    TBoundDialog d("B-Macro Interpreter");
    int page = d.AddPage("Run");
    d.AddText(page, "Output File", &v.Ofilename);
    d.AddText(page, "Program Stop Code", &v.Estopcode);
    d.AddCheck(page, "Keep Comments", &v.KeepComments);
    d.AddCheck(page, "Keep Sequence Numbers", &v.KeepSequence);
    d.AddMemo(page, "Pre-Defined Variables", &v.Variables);
    int format = d.AddGroup(page, "Subroutine File Name Format");
    d.AddText(format, "Prefix", &v.Prefix);
    d.AddText(format, "Extension", &v.Ext);
    d.AddBottomButton("Help", [] { ShowHelpContext(BMacroHelpContext); });
    d.Load();
    if (d.Exec() != platform::mrOk || v.Ofilename.empty()) return {};
    SaveBMacroValues(v);
    if (platform::FileExists(v.Ofilename) &&
        MessageDlg("Output File Already Exists, Overwrite", MsgDlgType::mtInformation, platform::mbYesNo) !=
            platform::mrYes)
        return {};
    WriteWhole(VariablesFile(), v.Variables);
    TBMacroHost host;
    host.AskValue = [](const std::string& prompt, double& value) {
        std::string text;
        FormatReal(false, text, value);
        TBoundDialog ask("Input a Number");
        int p = ask.AddPage("Value");
        int id = ask.AddText(p, prompt, &text);
        ask.SetControlExit(id, [&ask, id] { EvaluateEditField(ask, id); });
        ask.Load();
        if (ask.Exec() != platform::mrOk) return false;
        return TryEvaluateText(text, value);
    };
    host.Inform = [](const std::string& t) { MessageDlg(t, MsgDlgType::mtInformation, platform::mbOK); };
    TProcessDlg& progress = ProcessDlg();
    progress.Start("B-Macro Interpreter");
    bool cancelled = false;
    host.Progress = [&](int, int percent) { cancelled = !progress.Step(percent) || cancelled; };
    host.Cancelled = [&] { return cancelled; };
    TBMacroResult r;
    try {
        r = RunBMacro(v, program, host);
    } catch (...) {
        progress.Finish();
        throw;
    }
    // The line that failed stays in sight (number and text) while its error is shown.
    if (r.ErrorCode) {
        progress.Start(BMacroErrorLineCaption(r));
        MessageDlg(r.ErrorText, MsgDlgType::mtError, platform::mbOK);
    }
    progress.Finish();
    return v.Ofilename;
}

}  // namespace nv
