#pragma once

#include "Controls.h"
#include "StdCtrls.h"

// The rules of the game, read once from the rules file.
class TForm3 : public TForm {
public:
    TForm3();

    TMemo Memo1{this, 0, 0, 454, 370};

    void FormCreate();
};

extern TForm3* Form3;
