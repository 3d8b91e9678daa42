// The focus chain of a window's client area (see gtkfocus.h).
#include "gtkfocus.h"

#include <gtk/gtk.h>
#include <wx/window.h>

int FocusChainPosition(wxWindow* container, wxWindow* control) {
  // Without a client-area widget, there is no chain to read.
  GtkWidget* area = container->m_wxwindow;
  if (area == nullptr || !GTK_IS_CONTAINER(area)) return -2;
  GList* chain = nullptr;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const gboolean set = gtk_container_get_focus_chain(GTK_CONTAINER(area), &chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (!set) return -2;
  // g_list_index gives -1 when the widget is absent, the header's "left out" result.
  const gint position = g_list_index(chain, control->m_widget);
  g_list_free(chain);
  return position;
}
