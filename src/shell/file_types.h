#pragma once
// The program's file types. There is one: "special/any", which the open-file dialog of the main window is given
// as its filter so that it offers any file.

#include <memory>
#include <string>

// A file type as the framework knows it. It is registered with the framework at most once until it is withdrawn;
// changing any of its texts withdraws the registration first, and the type withdraws it when it goes.
class FileType {
 public:
  FileType() = default;
  ~FileType();
  FileType(const FileType&) = delete;
  FileType& operator=(const FileType&) = delete;

  const std::string& Name() const { return mName; }
  void SetName(std::string name);
  const std::string& Extensions() const { return mExtension; }
  void SetExtensions(std::string extensions);
  const std::string& MacType() const { return mMacType; }
  void SetMacType(std::string macType);
  const std::string& MacCreator() const { return mMacCreator; }
  void SetMacCreator(std::string macCreator);

  // Registers the type under its name with its creator, type and extensions, unless it is registered already.
  void Register();
  // Withdraws the registration, if there is one; otherwise does nothing.
  void Deregister();
  bool IsRegistered() const { return mRegistered; }

  // The type as text: its name. Dialogs find a type by that name, so the conversion registers it first.
  explicit operator std::string();

 private:
  std::string mExtension;
  std::string mMacCreator;
  std::string mMacType;
  std::string mName;
  bool mRegistered = false;
};

namespace FileTypes {

// "special/any" from start-up to the stop; none before and after.
extern std::unique_ptr<FileType> pSpecialAny;

// Makes pSpecialAny, sets its texts and registers it.
void _Initialize();

}  // namespace FileTypes
