/*
 * Keeps a file type's name, extensions, Mac type and creator, and whether the runtime has it
 * registered. Each setter withdraws the registration before changing a text, so the runtime never
 * keeps outdated texts. Registration happens only on Register, which the conversion to text calls.
 * FileTypes holds the "special/any" type, which _Initialize builds and registers.
 */
#include "shell/file_types.h"

#include <utility>

#include "platform/runtime.h"

FileType::~FileType() { Deregister(); }

void FileType::SetName(std::string name) {
  Deregister();
  mName = std::move(name);
}

void FileType::SetExtensions(std::string extensions) {
  Deregister();
  mExtension = std::move(extensions);
}

void FileType::SetMacType(std::string macType) {
  Deregister();
  mMacType = std::move(macType);
}

void FileType::SetMacCreator(std::string macCreator) {
  Deregister();
  mMacCreator = std::move(macCreator);
}

void FileType::Register() {
  if (mRegistered) return;
  // The runtime is given the texts in the order name, creator, type, extensions, while Deregister
  // withdraws by name alone.
  RuntimeRegisterFileType(mName, mMacCreator, mMacType, mExtension);
  mRegistered = true;
}

void FileType::Deregister() {
  if (!mRegistered) return;
  RuntimeDeregisterFileType(mName);
  mRegistered = false;
}

FileType::operator std::string() {
  Register();
  return mName;
}

namespace FileTypes {

std::unique_ptr<FileType> pSpecialAny;

void _Initialize() {
  pSpecialAny = std::make_unique<FileType>();
  pSpecialAny->SetName("special/any");
  pSpecialAny->SetExtensions("");
  pSpecialAny->SetMacType("????");
  pSpecialAny->SetMacCreator("????");
  // Only the registration that comes with the conversion is wanted here, not the text.
  static_cast<void>(static_cast<std::string>(*pSpecialAny));
}

}  // namespace FileTypes
