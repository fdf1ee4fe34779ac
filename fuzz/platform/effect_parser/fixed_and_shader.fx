float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR0 { return 1; }
technique Fixed { pass { Lighting = false; } }
technique VertexOnly { pass P0 { VertexShader = compile vs_2_0 VS(); } }
technique Shader { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
