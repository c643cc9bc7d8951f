// The entries whose subsystems are not built yet, in one place (editor/pending.cpp).
#pragma once

void keys_help();                       // F4: help("help", 1)
int keys_command();                     // F8: getcmd(lbuf, 1000, lastdate); 3, 10, 11 end the editing
void show_news();                       // the news section of the help file
