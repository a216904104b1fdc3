#include "platform/gui/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/gui/native_control.h"

namespace nv::platform {

namespace {

std::function<bool(const std::string&)> gOpener;

QUrl Parse(const std::string& url) { return QUrl(QText(url), QUrl::StrictMode); }

}  // namespace

bool IsWebAddress(const std::string& url) {
    const QUrl u = Parse(url);
    if (!u.isValid() || u.isRelative()) return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == "mailto") return !u.path().isEmpty();
    return (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

bool OpenWebAddress(const std::string& url, std::string& error) {
    if (!IsWebAddress(url)) {
        error = "Not a web or mail address: " + url;
        return false;
    }
    const bool opened = gOpener ? gOpener(url) : QDesktopServices::openUrl(Parse(url));
    if (!opened) error = "Cannot open " + url + ": no program on this desktop opens it";
    return opened;
}

void SetWebAddressOpenerForTesting(std::function<bool(const std::string&)> opener) { gOpener = std::move(opener); }

}  // namespace nv::platform
