#include "platform/base/clipboard.h"

#include <mutex>

namespace nv::platform {

namespace {
std::mutex g_mutex;
ClipboardProvider g_provider;
std::string g_buffer;
bool g_has = false;
std::string g_mime, g_data;
}  // namespace

void SetClipboardProvider(ClipboardProvider provider) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_provider = std::move(provider);
}

void SetClipboardText(const std::string& text) {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_provider.setText) {
        auto f = g_provider.setText;
        lock.unlock();
        f(text);
        return;
    }
    g_buffer = text;
    g_has = true;
    g_mime.clear();
    g_data.clear();
}

std::string GetClipboardText() {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_provider.getText) {
        auto f = g_provider.getText;
        lock.unlock();
        return f();
    }
    return g_buffer;
}

bool ClipboardHasText() {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_provider.hasText) {
        auto f = g_provider.hasText;
        lock.unlock();
        return f();
    }
    return g_has;
}

void SetClipboardData(const std::string& mime, const std::string& bytes) {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_provider.setData) {
        auto f = g_provider.setData;
        lock.unlock();
        f(mime, bytes);
        return;
    }
    g_buffer.clear();
    g_has = false;
    g_mime = mime;
    g_data = bytes;
}

std::string GetClipboardData(const std::string& mime) {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_provider.getData) {
        auto f = g_provider.getData;
        lock.unlock();
        return f(mime);
    }
    return mime == g_mime ? g_data : std::string();
}

}  // namespace nv::platform
