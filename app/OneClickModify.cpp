#include "app/OneClickModify.h"

// Installing and downloading are built with the download window.
void ModifyClicked() {}
