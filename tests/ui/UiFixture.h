#pragma once

#include "Application.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

// Windows are tested in a folder of their own that holds copies of the data
// files, as the program runs from a folder with them. Message boxes and error
// reports are recorded instead of shown.
class TUiTest : public testing::Test {
protected:
    std::filesystem::path Home = std::filesystem::current_path();
    std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("krelvina-ui-" + std::to_string(getpid()));
    std::vector<std::string> Messages;
    std::vector<std::string> Reports;

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        for (const char* Name : {"draha.bmp", "semafor.bmp", "pravidla.txt"}) {
            fs::copy_file(fs::path(KRELVINA_DATA_DIR) / Name, Folder / Name);
        }
        fs::current_path(Folder);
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
        std::filesystem::current_path(Home);
        std::filesystem::remove_all(Folder);
    }
};
