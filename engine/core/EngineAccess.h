#pragma once

namespace Tovu {

class SingleEngine;

// The engine (Singleton<SingleEngine>), made on first use.
SingleEngine* Engine();

}
