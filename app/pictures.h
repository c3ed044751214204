// The pictures built into the program (toolbar, About box, window icon) under ":/".
#pragma once

// Registers them; every form that shows one calls it first. Safe to call again.
void InitPictures();
