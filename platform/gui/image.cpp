#include "platform/gui/image.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

#include "platform/gui/native_control.h"

namespace nv::platform {

TImage::TImage(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, 0, 0) {
    auto* l = new QLabel;
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(1, 1);
    AttachNative(l);
    Place(*this, parent);
}

TImage::~TImage() = default;

bool TImage::LoadFromFile(const std::string& path) {
    auto* l = NativeOf<QLabel>(*this);
    // File names are the file system's bytes.
    QPixmap pm(QFile::decodeName(QByteArray::fromStdString(path)));
    if (pm.isNull()) {
        Clear();
        return false;
    }
    l->setPixmap(pm.scaled(l->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TImage::Clear() {
    auto* l = NativeOf<QLabel>(*this);
    l->clear();
    l->setText(QText(placeholder_));
}
void TImage::SetPlaceholder(const std::string& text) {
    placeholder_ = text;
    if (Empty()) Clear();
}
bool TImage::Empty() const { return NativeOf<QLabel>(*this)->pixmap().isNull(); }

}  // namespace nv::platform
