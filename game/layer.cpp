// Placeholder so that the game layer builds before its first module lands.
namespace dv {}
