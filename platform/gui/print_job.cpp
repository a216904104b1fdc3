#include "platform/gui/print_job.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/base/clipboard.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/process_start.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

TPrintJob::TPrintJob(const std::string& title, bool landscape, int pixelsPerInch)
    : title_(title), ppi_(std::max(36, pixelsPerInch)) {
    width_ = int(ppi_ * (landscape ? 11.0 : 8.5));
    height_ = int(ppi_ * (landscape ? 8.5 : 11.0));
    pages_.emplace_back(width_, height_);
    text_.emplace_back();
}

void TPrintJob::NewPage() {
    pages_.emplace_back(width_, height_);
    text_.emplace_back();
}

void TPrintJob::TextOut(int x, int y, const std::string& text, const TFont& font) {
    if (!text.empty()) text_.back().push_back({x, y, text, font});
}

std::string TPrintJob::PdfBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QString::fromStdString(title_));
        pdf.setCreator(QStringLiteral("Norvane"));
        pdf.setResolution(ppi_);
        const bool landscape = width_ > height_;
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&pdf);
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (i > 0) pdf.newPage();
            const QImage& image = *static_cast<const QImage*>(pages_[i].NativeImage());
            painter.drawImage(QRect(0, 0, width_, height_), image);
            for (const TTextRun& run : text_[i]) {
                painter.setFont(ToQFont(run.Font));
                painter.setPen(ToQColor(run.Font.Color()));
                painter.drawText(QPoint(run.X, run.Y + run.Font.Metrics().tmAscent), FromCp1252(run.Text));
            }
        }
    }
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool TPrintJob::SavePdf(const std::string& path, std::string& error) const {
    int code = 0;
    if (WriteFileAtomic(path, PdfBytes(), &code)) return true;
    error = "Cannot write \"" + path + "\": " + IoCodeText(code);
    return false;
}

std::vector<std::string> SystemPrinterNames() {
    std::string out;
    std::vector<std::string> names;
    if (!RunProcessOutput({"lpstat", "-e"}, out, 5000, 64 << 10)) return names;
    size_t at = 0;
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        std::string line = out.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? out.size() : nl + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

namespace {

// lp's arguments: the printer only when the spooler lists it (else the
// default prints), then the file (of the private temporary folder: an
// absolute path).
std::vector<std::string> LpArguments(const std::string& path, const std::string& printer) {
    std::vector<std::string> argv{"lp"};
    if (!printer.empty()) {
        const std::vector<std::string> known = SystemPrinterNames();
        if (std::find(known.begin(), known.end(), printer) != known.end()) argv.insert(argv.end(), {"-d", printer});
    }
    argv.push_back(path);
    return argv;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    while (at <= list.size()) {
        size_t colon = list.find(':', at);
        std::string dir = list.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (!dir.empty() && IsExecutableFile(dir + "/" + program)) return true;
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return false;
}

// lp's reason for a failure: the first line it wrote on stderr that holds
// anything, without control characters and bounded in length for a box.
std::string FirstErrorLine(const std::string& errors) {
    size_t at = 0;
    while (at < errors.size()) {
        size_t nl = errors.find('\n', at);
        std::string line = errors.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? errors.size() : nl + 1;
        std::string clean;
        for (char ch : line)
            if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) clean += ch;
        while (!clean.empty() && clean.back() == ' ') clean.pop_back();
        if (clean.find_first_not_of(' ') == std::string::npos) continue;
        if (clean.size() > 300) clean = clean.substr(0, 300) + "...";
        return clean;
    }
    return {};
}

}  // namespace

struct TPrintSpooler::State {
    std::mutex mutex;
    std::vector<std::thread> threads;
    std::atomic<int> running{0};
    std::atomic<bool> alive{true};
};

TPrintSpooler::TPrintSpooler() : state_(std::make_shared<State>()) {}

TPrintSpooler::~TPrintSpooler() {
    state_->alive = false;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        threads.swap(state_->threads);
    }
    for (std::thread& t : threads)
        if (t.joinable()) t.join();
}

int TPrintSpooler::Running() const { return state_->running; }

void TPrintSpooler::Start(std::function<std::function<void()>()> work) {
    std::shared_ptr<State> state = state_;
    UiDispatcher* ui = &CurrentUiDispatcher();
    ++state->running;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->threads.emplace_back([state, ui, work = std::move(work)] {
        std::function<void()> done = work();
        // Posted before the work counts as finished: whoever waits for
        // Running() to fall finds the answer queued.
        if (done && state->alive) {
            ui->Post([state, done = std::move(done)] {
                if (state->alive) done();
            });
        }
        --state->running;
    });
}

void TPrintSpooler::Submit(const std::string& path, const std::string& printer, bool removeAfter, Done done) {
    Start([path, printer, removeAfter, done = std::move(done)]() -> std::function<void()> {
        bool ok = false;
        std::string error;
        if (!OnPath("lp")) {
            error = "No print spooler client (lp) is installed: the page was not printed";
        } else {
            std::string out, errors;
            // lp returns once the spooler holds the job; two minutes bound a hung one.
            ok = RunProcessOutput(LpArguments(path, printer), out, &errors, 120000, 64 << 10);
            if (!ok) {
                error = "The print spooler did not take the job (lp failed): the page was not printed";
                const std::string reason = FirstErrorLine(errors);
                if (!reason.empty()) error += "\n" + reason;
            }
        }
        if (removeAfter) DeleteFile(path);
        if (!done) return {};
        return [done, ok, error] { done(ok, error); };
    });
}

bool TPrintSpooler::SubmitJob(const TPrintJob& job, const std::string& prefix, const std::string& printer,
                              std::string& error) {
    const std::string file = CreateTempFile(prefix, ".PDF");
    if (file.empty()) {
        error = "Cannot create the print file";
        return false;
    }
    if (!job.SavePdf(file, error)) {
        DeleteFile(file);
        return false;
    }
    Submit(file, printer, true, [](bool ok, const std::string& why) {
        if (!ok) MessageDlg(why, MsgDlgType::mtError, mbOK);
    });
    return true;
}

void TPrintSpooler::ListPrinters(Listed done) {
    Start([done = std::move(done)]() -> std::function<void()> {
        std::vector<std::string> names = SystemPrinterNames();
        if (!done) return {};
        return [done, names = std::move(names)] { done(names); };
    });
}

std::string EncodePng(const TBitmap& bitmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    static_cast<const QImage*>(bitmap.NativeImage())->save(&buffer, "PNG");
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string EncodeJpeg(const TBitmap& bitmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!static_cast<const QImage*>(bitmap.NativeImage())->save(&buffer, "JPEG", 90)) return {};
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool DecodePng(const std::string& bytes, TBitmap& bitmap) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "PNG")) return false;
    bitmap.SetSize(image.width(), image.height());
    QPainter p(static_cast<QImage*>(bitmap.NativeImage()));
    p.drawImage(0, 0, image);
    return true;
}

void CopyBitmapToClipboard(const TBitmap& bitmap) { SetClipboardData("image/png", EncodePng(bitmap)); }

}  // namespace nv::platform
