// Entry points whose subsystems are not built yet; each ends the run with status 1.
// Defined in control/pending.cpp.
#pragma once

void show_news();                       // the news section of the help file
