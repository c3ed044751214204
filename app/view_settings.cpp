// The view's settings file.
#include "view_settings.h"

#include <QStandardPaths>

namespace {

// Getter and setter share each key, so renaming one makes values already stored read as their
// defaults.
const QString kPreviewShown = QStringLiteral("view/preview");
const QString kColouring = QStringLiteral("view/colouring");
const QString kSplitter = QStringLiteral("view/splitter");

}  // namespace

ViewSettings::ViewSettings(const QString& path) : settings_(path, QSettings::IniFormat) {}

// The generic location carries no application name, so the program's own folder is added here.
QString ViewSettings::UserPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/zephtal/view.conf");
}

bool ViewSettings::PreviewShown() const { return settings_.value(kPreviewShown, false).toBool(); }

void ViewSettings::SetPreviewShown(bool shown) { settings_.setValue(kPreviewShown, shown); }

// A missing key reads as true, matching the tick the menu item starts with; AttachSettings acts
// only on false.
bool ViewSettings::Colouring() const { return settings_.value(kColouring, true).toBool(); }

void ViewSettings::SetColouring(bool on) { settings_.setValue(kColouring, on); }

// Empty until a splitter position has been stored.
QByteArray ViewSettings::SplitterState() const { return settings_.value(kSplitter).toByteArray(); }

void ViewSettings::SetSplitterState(const QByteArray& state) { settings_.setValue(kSplitter, state); }
