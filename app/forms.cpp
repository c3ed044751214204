// Creates the engine (a large object, allocated once for the whole run) and the three forms.
#include "forms.h"

Forms CreateForms() {
  Forms forms;
  forms.engine = std::make_unique<zephtal::Engine>();
  forms.Form1 = std::make_unique<TForm1>(*forms.engine);
  forms.Form2 = new TForm2(forms.Form1.get());
  forms.Form3 = new TForm3(forms.Form1.get());
  forms.Form1->AttachForms(forms.Form2, forms.Form3);
  return forms;
}
