#pragma once

#include "Application.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Windows are tested in a folder of their own that holds copies of the data
// files, as the program runs from a folder with them. Message boxes and error
// reports are recorded instead of shown.
class TUiTest : public testing::Test {
protected:
    std::optional<TDataFolder> Folder;
    std::vector<std::string> Messages;
    std::vector<std::string> Reports;

    void SetUp() override {
        Folder.emplace(ProcessFolder("ui"), KRELVINA_DATA_DIR);
        Application.OnMessageBox = [this](const std::string& Text, const std::string&, int) {
            Messages.push_back(Text);
            return 1;
        };
        Application.OnException = [this](const std::string& Message) {
            Reports.push_back(Message);
        };
    }
    void TearDown() override {
        Application.OnMessageBox = nullptr;
        Application.OnException = nullptr;
        Folder.reset();
    }
};
