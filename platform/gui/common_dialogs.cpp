#include "platform/gui/common_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include "platform/gui/native_control.h"

namespace nv::platform {

namespace {

DialogAnswers gAnswers;

// File names are the file system's bytes, not text of the code page.
QString QPath(const std::string& p) { return QFile::decodeName(QByteArray::fromStdString(p)); }
std::string SPath(const QString& p) { return QFile::encodeName(p).toStdString(); }

// Enter on a folder's name opens the folder. The toolkit's dialog adds the
// default extension to a name without one before it looks, and then
// reports the folder with that extension as a missing file.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            QString typed = edit->text().trimmed();
            if (typed.startsWith(QLatin1String("~/"))) typed = QDir::homePath() + typed.mid(1);
            if (!typed.isEmpty() && !typed.contains(QLatin1Char('"'))) {
                QFileInfo info(QDir(directory()).absoluteFilePath(typed));
                if (info.isDir()) {
                    setDirectory(info.absoluteFilePath());
                    edit->clear();
                    return;
                }
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

void SetDialogAnswersForTesting(DialogAnswers answers) { gAnswers = std::move(answers); }

std::string ToolkitFilter(const std::string& filter) {
    QStringList parts = QText(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        // "NC-Code files (*.TAP)" names its patterns already: they show once.
        if (name.endsWith(')') && name.contains('(')) name = name.left(name.lastIndexOf('(')).trimmed();
        out << name + " (" + pattern + ")";
    }
    return SText(out.join(";;"));
}

std::string ExistingFolderOf(const std::string& folder) {
    QString f = QPath(folder);
    while (!f.isEmpty()) {
        QFileInfo info(f);
        if (info.isDir()) return SPath(info.absoluteFilePath());
        QString up = info.absolutePath();
        if (up == info.absoluteFilePath()) break;
        f = up;
    }
    return SPath(QDir::homePath());
}

bool OpenFilesDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                     const std::string& defaultExt, bool multiSelect, std::vector<std::string>& files) {
    if (gAnswers.openFiles) return gAnswers.openFiles(files);
    FileDialog d(QApplication::activeWindow(), QText(title), QPath(ExistingFolderOf(initialFolder)),
                  QText(ToolkitFilter(filter)));
    d.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    d.setDefaultSuffix(QText(defaultExt));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    if (d.exec() != QDialog::Accepted) return false;
    files.clear();
    for (const QString& f : d.selectedFiles()) files.push_back(SPath(f));
    return !files.empty();
}

bool SaveFileDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                    const std::string& defaultExt, const std::string& proposed, std::string& file) {
    if (gAnswers.saveFile) return gAnswers.saveFile(proposed, file);
    FileDialog d(QApplication::activeWindow(), QText(title), QPath(ExistingFolderOf(initialFolder)),
                  QText(ToolkitFilter(filter)));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QText(defaultExt));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::DontConfirmOverwrite, true);  // the caller asks
    if (!proposed.empty()) d.selectFile(QPath(proposed));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    file = SPath(d.selectedFiles().front());
    return true;
}

bool SelectFolderDialog(const std::string& caption, std::string& folder) {
    if (gAnswers.folder) return gAnswers.folder(folder);
    QString f = QFileDialog::getExistingDirectory(QApplication::activeWindow(), QText(caption),
                                                  QPath(ExistingFolderOf(folder)),
                                                  QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (f.isEmpty()) return false;
    folder = SPath(f);
    return true;
}

bool ChooseFontDialog(const std::string& title, bool fixedPitchOnly, TFontChoice& font) {
    if (gAnswers.font) return gAnswers.font(fixedPitchOnly, font);
    QFont initial(QText(font.Name));
    initial.setPointSize(std::max(1, font.Size));
    initial.setBold(font.Bold);
    initial.setItalic(font.Italic);
    bool ok = false;
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (fixedPitchOnly) options |= QFontDialog::MonospacedFonts;
    QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), QText(title), options);
    if (!ok) return false;
    font.Name = SText(chosen.family());
    font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : font.Size;
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    return true;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    if (gAnswers.input) return gAnswers.input(prompt, value);
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), QText(caption), QText(prompt), QLineEdit::Normal,
                                      QText(value), &ok);
    if (ok) value = SText(t);
    return ok;
}

}  // namespace nv::platform
