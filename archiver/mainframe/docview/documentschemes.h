// The URL schemes of the document view's web views: "wxfs" (files inside
// archives) and "memory" (the toolkit's in-memory file system, where the
// view puts its page and images).
//
// WebKitGTK keeps a scheme's handler in the process-wide web context and
// calls it with the pointer of the web view that registered it; it refuses
// a second registration of the same scheme. So the handlers are registered
// once per process, on a hidden web view that lives as long as the program,
// and the views that come and go register nothing: their requests reach
// the keeper's handlers.
#pragma once

// Creates the keeper and registers both schemes on it, the first time it is
// called; later calls do nothing. Call it on the GUI thread before a web
// view loads a "memory:" or "wxfs:" address. The keeper is a hidden
// top-level window that does not keep the program from ending: it is closed
// with the last other window.
void EnsureDocumentSchemes();
