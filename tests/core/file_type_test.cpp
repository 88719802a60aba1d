// FileType: registered with the framework at most once until withdrawn, on its conversion to text; any change
// of its texts and its end withdraw the registration, and a type that is not registered withdraws nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/runtime.h"
#include "shell/file_types.h"

namespace {

std::optional<FileTypeRegistration> Registered(const std::string& name) { return RuntimeFindFileType(name); }

TEST(FileTypeTest, TheConversionRegistersTheTextsInTheirPlacesAndChangesAndTheEndWithdrawIt) {
  {
    FileType type;
    type.SetName("text/csv");
    type.SetExtensions("csv");
    type.SetMacType("TEXT");
    type.SetMacCreator("ttxt");
    EXPECT_FALSE(Registered("text/csv")) << "setting the texts registers nothing";

    EXPECT_EQ(static_cast<std::string>(type), "text/csv");
    auto reg = Registered("text/csv");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->macCreator, "ttxt");
    EXPECT_EQ(reg->macType, "TEXT");
    EXPECT_EQ(reg->extensions, "csv");

    // A change withdraws the registration under the old texts; the next conversion registers the new ones.
    type.SetExtensions("csv;txt");
    EXPECT_FALSE(Registered("text/csv"));
    EXPECT_FALSE(type.IsRegistered());
    static_cast<void>(static_cast<std::string>(type));
    ASSERT_TRUE(Registered("text/csv"));
    EXPECT_EQ(Registered("text/csv")->extensions, "csv;txt");

    // Renamed: the old name is withdrawn, not left behind.
    type.SetName("text/plain");
    EXPECT_FALSE(Registered("text/csv"));
    static_cast<void>(static_cast<std::string>(type));
    EXPECT_TRUE(Registered("text/plain"));
  }
  EXPECT_FALSE(Registered("text/plain")) << "the type's end withdraws its registration";
}

TEST(FileTypeTest, ATypeThatIsNotRegisteredWithdrawsNothing) {
  FileType registered;
  registered.SetName("special/any");
  registered.Register();
  {
    // Another type of the same name, never registered: its changes and its end leave the registration alone.
    FileType other;
    other.SetName("special/any");
    other.SetMacType("????");
    other.Deregister();
  }
  EXPECT_TRUE(Registered("special/any"));
  registered.Deregister();
  EXPECT_FALSE(Registered("special/any"));
}

}  // namespace
