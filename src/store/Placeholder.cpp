// placeholder until the library gains its first class
namespace {}
