// The modal services: the message box and the open-file dialog. Tests install answers of their own; otherwise
// Qt's dialogs ask the user.

#include "platform/modal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/internal.h"
#include "platform/runtime.h"

namespace {

// The open-file dialog filters by the file type registered under the name it is given. "special/any" offers
// every file, and so does a type without extensions; extensions are separated by ";" or ",", with or without
// a leading dot.
QStringList NameFiltersFor(const std::string& typeName) {
  const QString everything = QStringLiteral("Alle Dateien (*)");
  const auto type = RuntimeFindFileType(typeName);
  if (typeName == "special/any" || !type || type->extensions.empty()) return {everything};
  QStringList patterns;
  for (QString ext : QString::fromStdString(type->extensions).split(QRegularExpression("[;,\\s]+"),
                                                                     Qt::SkipEmptyParts)) {
    if (ext.startsWith('.')) ext.remove(0, 1);
    patterns << "*." + ext;
  }
  if (patterns.isEmpty()) return {everything};
  return {QString::fromStdString(type->name) + " (" + patterns.join(' ') + ")", everything};
}

QWidget* DialogParent() {
  QWidget* parent = QApplication::activeModalWidget();
  return parent != nullptr ? parent : QApplication::activeWindow();
}

// After a dialog, the window the user was in takes the keys again, also on a desktop without a window manager
// that would see to it.
class GiveBackActivation {
 public:
  GiveBackActivation() : window_(QApplication::activeWindow()) {}
  ~GiveBackActivation() {
    if (window_ != nullptr && window_->isVisible()) window_->activateWindow();
  }
  GiveBackActivation(const GiveBackActivation&) = delete;
  GiveBackActivation& operator=(const GiveBackActivation&) = delete;

 private:
  QPointer<QWidget> window_;
};

class QtModalServices final : public ModalServices {
 public:
  void ShowMessage(const std::string& text) override {
    platform::RequireRuntime();
    platform::BusyScope busy;
    GiveBackActivation activation;
    QMessageBox box(DialogParent());
    box.setWindowTitle(QStringLiteral("Umsatzbote"));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
  }

  // A dialog of Qt's own rather than the desktop's, so that a path can always be typed into its name field.
  std::optional<std::string> ChooseFile(const std::string& filterName) override {
    platform::RequireRuntime();
    platform::BusyScope busy;
    GiveBackActivation activation;
    QFileDialog dialog(DialogParent());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFor(filterName));
    dialog.setDirectory(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    lastFolder_ = dialog.directory().absolutePath();
    return files.front().toStdString();
  }

 private:
  QString lastFolder_;
};

ModalServices* installed = nullptr;

}  // namespace

ModalServices& RuntimeQtModalServices() {
  static QtModalServices services;
  return services;
}

void RuntimeSetModalServices(ModalServices* services) { installed = services; }

void MsgBox(const std::string& text) { platform::ActiveModalServices().ShowMessage(text); }

namespace platform {

ModalServices& ActiveModalServices() { return installed != nullptr ? *installed : RuntimeQtModalServices(); }

bool ModalServicesReplaced() { return installed != nullptr; }

}  // namespace platform
