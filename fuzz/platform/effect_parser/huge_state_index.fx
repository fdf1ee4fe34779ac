technique T { pass { Texture[2147483648] = <g_Texture0>; } }
