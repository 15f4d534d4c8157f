// Entry point of korvandel-pictures.
#include "pictures/pictures_program.h"

int main(int argc, char** argv) { return korvandel::pictures::runPictures(argc, argv); }
