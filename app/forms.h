// The program's three forms and the engine they share, created once in the order the program
// needs them: the main window first, then the About box and the result window it shows.
#pragma once

#include <memory>

#include "convert.h"
#include "zephtalUnit1.h"
#include "zephtalUnit2.h"
#include "zephtalUnit3.h"

struct Forms {
  // Declared first so that it outlives the window that uses it.
  std::unique_ptr<zephtal::Engine> engine;
  std::unique_ptr<TForm1> Form1;
  TForm2* Form2 = nullptr;  // owned by Form1
  TForm3* Form3 = nullptr;  // owned by Form1
};

Forms CreateForms();
